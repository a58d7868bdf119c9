#pragma once
// A screen point seen in an element's local space (through its canvas's plane),
// what controls that follow a pointer need.
#include <glm/glm.hpp>

namespace eng {

class UiRect;

// False when the element has no canvas or the canvas cannot map the point.
bool ScreenToRectLocal(const UiRect& rect, const glm::vec2& screen, glm::vec2& local);

}  // namespace eng
