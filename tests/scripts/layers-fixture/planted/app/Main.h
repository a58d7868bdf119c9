// The game binary's entry.
#pragma once
