#pragma once
// Kind of picture: a bitmap (one bead per opaque pixel) or a vector picture (one
// bead per circle). The picture records define the same enumeration; use theirs
// when present so the two never clash.
#if __has_include("gameplay/picture/MapType.h")
#include "gameplay/picture/MapType.h"
#else
enum class MapType : int { image = 0, svg = 1 };
#endif
