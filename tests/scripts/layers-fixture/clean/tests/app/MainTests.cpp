#include "app/Main.h"
#include "tests/gameplay/BoardFixture.h"
