/*
 * Takes a screen point into world space through the element's canvas, then into the rect's own
 * space; local is written only on success.
 */
#include "engine/ui/ScreenToRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace eng {

bool ScreenToRectLocal(const UiRect& rect, const glm::vec2& screen, glm::vec2& local) {
  if (!rect.HasObject()) return false;
  const Canvas* canvas = CanvasOf(rect.Object());
  glm::vec3 world;
  if (!canvas || !canvas->ScreenToWorld(screen, world)) return false;
  local = rect.WorldToLocal(world);
  return true;
}

}  // namespace eng
