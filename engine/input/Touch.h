#pragma once
// One finger (or the left mouse button) as the game sees it during one frame.
#include <glm/glm.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the mouse is 0; touches count from 1
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};  // pixels, origin at the bottom left
  glm::vec2 deltaPosition{0.0f};  // since the last frame
  glm::vec2 startPosition{0.0f};
  int tapCount = 1;
  double time = 0.0;       // unscaled seconds of the last change
  double startTime = 0.0;  // unscaled seconds when it went down
  bool fromMouse = false;

  bool IsDown() const { return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary; }
};

}  // namespace eng
