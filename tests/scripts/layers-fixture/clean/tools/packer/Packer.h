// The packer's interface.
#pragma once
