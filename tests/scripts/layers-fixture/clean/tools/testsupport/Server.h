// Test support uses the engine only.
#pragma once
#include "engine/base/Log.h"
#include "engine/app/Loop.h"
