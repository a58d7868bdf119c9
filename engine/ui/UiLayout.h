#pragma once
// The layout pass over one canvas tree: each element's rect inside its parent's,
// fit to content first, then layout groups place their children.
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectBox.h"

namespace eng {

// Lays out the active children of object, whose rect (local space) is given.
void LayOutChildren(SceneObject& object, const RectBox& rect);
// Lays out object inside its parent's rect, then its subtree.
void LayOutElement(SceneObject& object, const RectBox& parentRect);
// Fits and places object's own rect only (its subtree is left as it was); the
// rect object's children see, in its local space.
RectBox PlaceElement(SceneObject& object, const RectBox& parentRect);

}  // namespace eng
