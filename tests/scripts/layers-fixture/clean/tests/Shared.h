// Shared by every test program.
#pragma once
#include "engine/base/Log.h"
#include "tools/testsupport/Server.h"
