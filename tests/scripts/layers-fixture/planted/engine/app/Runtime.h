// The top of the engine, using the engine below it.
#pragma once
#include "engine/base/Log.h"
