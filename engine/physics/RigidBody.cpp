/*
 * Forces and torques gather in per-mode accumulators until Integrate turns them into velocity,
 * then into a new position and rotation on the object's transform. The activation hooks put the
 * body on the physics world's list and take it off again.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RigidBody, "RigidBody")

void RigidBody::ReadFields(TemplateFields& fields) {
  float mass = mass_, drag = drag_, angularDrag = angularDrag_;
  // Mass and both drags go through their setters so template values get the same clamping as
  // values set from code.
  if (fields.Read("mass", mass)) SetMass(mass);
  if (fields.Read("drag", drag)) SetDrag(drag);
  if (fields.Read("angularDrag", angularDrag)) SetAngularDrag(angularDrag);
  fields.Read("useGravity", useGravity_);
  fields.Read("kinematic", kinematic_);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: velocityChange_ += force; break;
  }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  switch (mode) {
    // Torque is divided by mass here, so torque_ already holds an angular acceleration and
    // Integrate must not divide again.
    case ForceMode::Force: torque_ += torque / mass_; break;
    case ForceMode::Acceleration: torque_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque / mass_; break;
    case ForceMode::VelocityChange: angularImpulse_ += torque; break;
  }
}

void RigidBody::Integrate(float dt, const glm::vec3& gravity) {
  if (!kinematic_ && dt > 0.0f) {
    glm::vec3 a = force_ / mass_ + acceleration_;
    if (useGravity_) a += gravity;
    // Impulses are not multiplied by dt. With mass 2 and dt 0.1, a force of 10 adds 0.5 to the
    // velocity and an impulse of 10 adds 5. Velocity is updated before position, so this step's
    // move already uses it.
    velocity_ += a * dt + impulse_ / mass_ + velocityChange_;
    // The floor at zero keeps strong drag from reversing the motion: drag 20 with dt 0.1 would
    // give a factor of -1.
    velocity_ *= std::max(0.0f, 1.0f - drag_ * dt);
    angularVelocity_ += torque_ * dt + angularImpulse_;
    angularVelocity_ *= std::max(0.0f, 1.0f - angularDrag_ * dt);
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + velocity_ * dt);
    const float speed = glm::length(angularVelocity_);
    if (speed > 1e-6f) {
      t.SetRotation(glm::angleAxis(speed * dt, angularVelocity_ / speed) * t.Rotation());
    }
  }
  // A zero-length step keeps what a dynamic body has gathered for the next real step, while a
  // kinematic body drops it.
  if (kinematic_ || dt > 0.0f) {
    force_ = acceleration_ = impulse_ = velocityChange_ = torque_ = angularImpulse_ = glm::vec3(0.0f);
  }
}

void RigidBody::OnActivated() { PhysicsWorld::Get().Register(this); }
void RigidBody::OnDeactivated() { PhysicsWorld::Get().Unregister(this); }
void RigidBody::OnDestroyed() { PhysicsWorld::Get().Unregister(this); }

}  // namespace eng
