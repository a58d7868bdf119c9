// Planted: a benchmark using a test fixture.
#include "tests/gameplay/BoardFixture.h"
