// Planted: test support above the engine.
#include "Server.h"
#include "core/board/Score.h"
