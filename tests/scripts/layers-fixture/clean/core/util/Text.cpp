#include "Text.h"
#include "../../engine/base/Log.h"
