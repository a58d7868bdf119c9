/*
 * Projects the rect's world corners to the screen and grows a box around them, so a rotated
 * element yields its upright enclosing box.
 */
#include "engine/ui/UiScreenRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace eng {

std::optional<RectBox> ScreenRectOf(const SceneObject& object) {
  const UiRect* rect = object.GetComponent<UiRect>();
  Canvas* canvas = CanvasOf(object);
  if (!rect || !canvas) return std::nullopt;
  glm::vec2 lo(0.0f), hi(0.0f);
  bool first = true;
  for (const glm::vec3& corner : rect->WorldCorners()) {
    glm::vec2 p;
    if (!canvas->WorldToScreen(corner, p)) return std::nullopt;
    // The first corner seeds both ends; starting from zero would stretch the box to the screen
    // origin.
    lo = first ? p : glm::min(lo, p);
    hi = first ? p : glm::max(hi, p);
    first = false;
  }
  return RectBox::FromCorners(lo, hi);
}

}  // namespace eng
