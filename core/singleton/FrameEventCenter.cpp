#include "core/singleton/FrameEventCenter.h"
