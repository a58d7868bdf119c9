/*
 * Rolls a ball into a target and sends Play at their first contact. InitTransform must run before
 * StartTrigger, because the push follows the way the ball faces by then; OnTriggerBegin then waits
 * for the target.
 */
#include "gameplay/camera/BallTrigger.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

PIXOLET_REGISTER_COMPONENT(BallTrigger, "BallTrigger")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("BallTrigger");
  return log;
}

// The rotation whose forward (+Z) is forward, with up kept as near world up as it can be.
glm::quat FacingAlong(const glm::vec3& forward) {
  const float len = glm::length(forward);
  // Too short to have a direction: the identity rotation avoids dividing by almost zero.
  if (len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / len;
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Within about 0.8 degrees of vertical, world up is nearly parallel to f and fixes no sideways
  // axis, so -Z stands in.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, -1.0f);
  return glm::quatLookAtLH(f, up);
}

}  // namespace

void BallTrigger::ReadFields(eng::TemplateFields& fields) { fields.Read("Distance", Distance); }

void BallTrigger::InitTransform(eng::SceneObject* target) {
  TriggerProxy::InitTransform(target);
  if (!target) return;
  const eng::Transform& tt = target->GetTransform();
  const glm::vec3 forward = tt.Forward();
  glm::vec3 p = tt.Position() - forward * Distance;
  // A target at (0, 1, 5) facing +Z with Distance 2 puts the ball at (0, 0.5, 3).
  p.y = kRestHeight;
  eng::Transform& t = GetTransform();
  t.SetPosition(p);
  t.SetRotation(FacingAlong(forward));
}

void BallTrigger::StartTrigger() {
  if (eng::SceneObject* target = Target.Get()) {
    if (!target->GetComponent<eng::BoxCollider>()) target->AddComponent<eng::BoxCollider>();
  }
  // An existing sphere means the ball is already set up, so a second call gives no second push.
  if (Object().GetComponent<eng::SphereCollider>()) return;
  // Bodies here pass through solid shapes, so the ball is a trigger: its touch
  // with the target is reported as a contact.
  Object().AddComponent<eng::SphereCollider>()->SetTrigger(true);
  auto* body = Object().AddComponent<eng::RigidBody>();
  body->SetAngularDrag(1.0f);
  body->AddForce(GetTransform().Forward() * kPush, eng::ForceMode::Acceleration);
  Body = body;
}

void BallTrigger::EndTrigger() {
  eng::SceneObject* target = Target.Get();
  if (!target) return;
  if (auto* box = target->GetComponent<eng::BoxCollider>()) target->RemoveComponent(box);
}

void BallTrigger::OnTriggerBegin(eng::Collider& other) {
  // Latched by the first touch of the target; contacts with other objects leave it unset.
  if (IsTrigger) return;
  eng::SceneObject* target = Target.Get();
  if (!target || &other.Object() != target) return;
  IsTrigger = true;
  eng::MessageBus::Get().Send("Play");
  Log()->info("Play");
}
