// A gameplay fixture on top of core's, reached relatively.
#pragma once
#include "../core/CoreFixture.h"
#include "gameplay/board/Board.h"
