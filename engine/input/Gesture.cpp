/*
 * Converts a finger's pixel position into a world point at a chosen depth through the gesture's
 * camera.
 */
#include "engine/input/Gesture.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace eng {

glm::vec3 Gesture::WorldPointAtDepthOf(const glm::vec3& point) const {
  if (!camera) return point;
  const Transform& t = camera->GetTransform();
  // The dot product measures depth along the camera's forward axis, not straight-line distance.
  return WorldPointAtDepth(glm::dot(point - t.Position(), t.Forward()));
}

glm::vec3 Gesture::WorldPointAtDepth(float depth) const {
  if (!camera) return glm::vec3(position, depth);
  return camera->ScreenToWorldPoint(glm::vec3(position, depth));
}

}  // namespace eng
