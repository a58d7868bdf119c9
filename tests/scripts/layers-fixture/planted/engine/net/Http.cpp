// Planted: an engine subsystem hooking itself into the frame loop.
#include "engine/base/Log.h"
#include "engine/app/Runtime.h"
