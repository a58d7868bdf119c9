#pragma once
// Where an element lies on the screen: its rect's corners through its root
// canvas (overlay or camera space) into screen pixels, origin bottom left.
#include <optional>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectBox.h"

namespace eng {

// None when the object has no rect, is on no canvas, or its camera cannot see it.
std::optional<RectBox> ScreenRectOf(const SceneObject& object);

}  // namespace eng
