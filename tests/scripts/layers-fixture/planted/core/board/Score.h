// Planted: core reaching up into gameplay (and closing a cycle with it).
#pragma once
#include <string>
#include "gameplay/board/Board.h"
