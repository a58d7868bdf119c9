#pragma once
// One camera stop of a legacy node path: the message code that asks for it and
// the pose the camera takes there.
#include <glm/glm.hpp>

struct PosInfo {
  int MessageIndex = 0;
  glm::vec3 Pos{0.0f};
  glm::vec3 Rot{0.0f};  // Euler angles, degrees
};
