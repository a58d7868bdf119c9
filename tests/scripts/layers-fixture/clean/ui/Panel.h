// ui implements a gameplay port.
#pragma once
#include "gameplay/ports/IViews.h"
