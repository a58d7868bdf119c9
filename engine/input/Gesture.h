#pragma once
// What the gesture recogniser reports about one finger.
#include <glm/glm.hpp>

namespace eng {

class Camera;
class Collider;
class SceneObject;

struct Gesture {
  int fingerIndex = 0;  // the mouse is 0; touches count from 1
  int touchCount = 0;   // fingers down this frame
  int tapCount = 1;
  glm::vec2 position{0.0f};  // pixels, origin at the bottom left
  glm::vec2 startPosition{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the last report
  glm::vec2 swipeVector{0.0f};    // position - startPosition
  float swipeLength = 0.0f;
  double startTime = 0.0;  // unscaled seconds
  double actionTime = 0.0;  // seconds since the touch began
  float deltaTime = 0.0f;

  // The 3D object the touch began over (on the pickable layers), for drags.
  SceneObject* pickedObject = nullptr;
  Collider* pickedCollider = nullptr;
  Camera* pickedCamera = nullptr;
  // The interface element under the touch now, if any.
  bool isOverInterface = false;
  SceneObject* pickedInterfaceElement = nullptr;

  // The camera world points are taken on: the recogniser's first camera.
  Camera* camera = nullptr;
  // The touch's world point at the depth (distance in front of the camera) of
  // position; position itself when there is no camera.
  glm::vec3 WorldPointAtDepthOf(const glm::vec3& position) const;
  glm::vec3 WorldPointAtDepth(float depth) const;
};

}  // namespace eng
