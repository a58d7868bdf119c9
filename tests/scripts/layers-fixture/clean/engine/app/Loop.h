// The top of the engine may use the rest of it.
#pragma once
#include "engine/base/Log.h"
