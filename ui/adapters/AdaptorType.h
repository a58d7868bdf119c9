#pragma once
// What a screen-shape adapter changes: the scale, the size, or the scale while
// the size is corrected back so the element keeps its footprint.
enum class AdaptorType { Scale = 0, Size = 1, KeepSizeScale = 2 };
