#pragma once
// Kind of picture: a bitmap (one bead per pixel) or a vector picture (one bead per circle).
enum class MapType : int { image = 0, svg = 1 };
