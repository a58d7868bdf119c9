// Planted: core's tests using gameplay's fixture and a tool.
#include "core/board/Score.h"
#include "tests/gameplay/BoardFixture.h"
#include "tools/packer/Packer.h"
