// sdk sits on core.
#pragma once
#include "core/util/Text.h"
