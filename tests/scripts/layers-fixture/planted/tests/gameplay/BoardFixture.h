// A gameplay test fixture.
#pragma once
#include "gameplay/board/Board.h"
