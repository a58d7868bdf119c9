#pragma once
// Told once per physics step, after bodies moved and trigger contacts were
// reported. Registered with PhysicsWorld::AddStepListener.
namespace eng {

class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void OnPhysicsStep() = 0;
};

}  // namespace eng
