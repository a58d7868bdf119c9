#pragma once
// Test scene: a trigger ball that follows the primary pointer over the board.
// Each physics step while the pointer is down, a ray from the main camera
// through it sets the target (its hit at height 1.05; the first press jumps
// there); the ball moves smoothly toward the target, and a board tile it
// touches is clicked.
#include <glm/glm.hpp>

#include "engine/physics/PhysicsStepListener.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

class CollinderTest : public eng::Component, public eng::PhysicsStepListener, public eng::TriggerListener {
 public:
  static constexpr float kHeight = 1.05f;
  static void Open();

  glm::vec3 target{0.0f};
  glm::vec3 velocity{0.0f};
  bool pressed = false;
  int tilesClicked = 0;

  void OnStart() override;
  void OnDestroyed() override;
  void OnPhysicsStep() override;
  void OnTriggerBegin(eng::Collider& other) override;

 private:
  eng::Camera* camera_ = nullptr;
  bool listening_ = false;
};
