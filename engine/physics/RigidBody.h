#pragma once
// A simple rigid body: integrates velocity from forces and gravity once per
// physics step and moves its object. A kinematic body is moved by the game and
// only carries its colliders along (they are re-read every step). No collision
// response: bodies pass through solid colliders.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

enum class ForceMode {
  Force,           // mass-scaled, over the step
  Acceleration,    // over the step, ignoring mass
  Impulse,         // mass-scaled, at once
  VelocityChange,  // at once, ignoring mass
};

class RigidBody : public Component {
 public:
  // Template fields: "mass", "drag", "angularDrag", "useGravity", "kinematic".
  void ReadFields(TemplateFields& fields) override;

  glm::vec3 Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v) { velocity_ = v; }
  // Radians per second about world axes.
  glm::vec3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

  float Mass() const { return mass_; }
  void SetMass(float mass) { mass_ = mass > 1e-6f ? mass : 1e-6f; }
  // Fraction of velocity lost per second (linear, clamped at a full stop).
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic) { kinematic_ = kinematic; }

  // Applied at the next step; a kinematic body ignores them.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Treats the body as a unit-inertia point: torque over mass.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // One step of dt seconds (the physics world calls it).
  void Integrate(float dt, const glm::vec3& gravity);

 protected:
  void OnActivated() final;
  void OnDeactivated() final;
  void OnDestroyed() final;

 private:
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f}, acceleration_{0.0f}, impulse_{0.0f}, velocityChange_{0.0f};
  glm::vec3 torque_{0.0f}, angularImpulse_{0.0f};
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool registered_ = false;
  friend class PhysicsWorld;
};

}  // namespace eng
