// An engine header that engine/app uses.
#pragma once
