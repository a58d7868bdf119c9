// A core fixture.
#pragma once
#include "core/util/Text.h"
#include "tools/testsupport/Server.h"
