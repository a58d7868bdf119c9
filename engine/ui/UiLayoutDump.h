#pragma once
// A record of what the canvases drew in the last layout, for checks that read a
// screenshot: every drawn graphic in draw order with its node path, kind,
// screen rect (x, y of the top-left corner, width, height, in pixels with y
// down, as the picture's rows run), colour, "shown" (no canvas above it
// switched off), the part of the rect its masks let
// show ("visible", only under a mask) and, for texts, the text and its fallback
// and missing glyph counts.
//
//   {"screen": [540, 960], "elements": [{"path": "Window(Normal)/View/Buy",
//     "kind": "image", "canvas": "Window(Normal)", "order": 0,
//     "rect": [x, y, w, h], "color": "#FF7A59FF"}, ...],
//    "glyphs": {"fallback": 4, "missing": 0}}
#include <string>

#include "engine/json/JsonBinding.h"
#include "engine/scene/SceneObject.h"

namespace eng {

json::Json DumpLayout();
// The names from the root down, joined by "/".
std::string PathOf(const SceneObject& object);
// Written through a temporary file renamed into place; false with a reason.
bool WriteLayoutDump(const std::string& path, std::string* error = nullptr);

}  // namespace eng
