// The engine's tests may test its top.
#include "engine/app/Loop.h"
#include "tests/Shared.h"
