// Allowed on its own; with core/board/Score.h it makes a cycle.
#pragma once
#include "core/board/Score.h"
