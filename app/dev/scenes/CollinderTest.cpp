/*
 * Moves a ball toward the point under the pointer and clicks the board tiles it runs into. The
 * component registers for physics steps when it starts; each step casts a ray to renew the target
 * and then eases the ball toward it, pointer or not. Clicks come separately, from the trigger
 * callback when the ball meets a collider whose object has a tile proxy.
 */
#include "app/dev/scenes/CollinderTest.h"

#include <algorithm>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/TileProxy.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CollinderTest");
  return log;
}

// The primary pointer: the mouse, else the first finger; null when up.
const eng::Touch* Primary() {
  for (const eng::Touch& t : eng::Input::Get().Touches()) {
    if (t.IsDown()) return &t;
  }
  return nullptr;
}

// Critically damped follow, the way a smooth-damp does it.
glm::vec3 SmoothDamp(const glm::vec3& from, const glm::vec3& to, glm::vec3& velocity, float smoothTime, float dt) {
  // The floor keeps the division below from blowing up when the smoothing time is zero.
  smoothTime = std::max(smoothTime, 1e-4f);
  const float omega = 2.0f / smoothTime, x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = from - to;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return to + (change + temp) * decay;
}

}  // namespace

void CollinderTest::OnStart() {
  camera_ = eng::Camera::Main();
  if (!camera_) Log()->warn("no main camera: the ball stays where it is");
  eng::PhysicsWorld::Get().AddStepListener(this);
  listening_ = true;
}

void CollinderTest::OnDestroyed() {
  // The flag skips the removal when the object is destroyed before OnStart has registered it.
  if (listening_) eng::PhysicsWorld::Get().RemoveStepListener(this);
  listening_ = false;
}

void CollinderTest::OnPhysicsStep() {
  // Capped at the longest physics step, so a slow frame does not throw the ball far in one go.
  const float dt = static_cast<float>(std::min(eng::Clock::Get().DeltaTime(), eng::PhysicsWorld::kMaxStep));
  eng::Transform& t = Object().GetTransform();
  const eng::Touch* touch = Primary();
  if (touch && camera_) {
    const eng::Ray ray = camera_->ScreenPointToRay(touch->position);
    eng::CastHit hit;
    if (eng::PhysicsWorld::Get().Raycast(ray.origin, ray.direction, 1000.0f, hit)) {
      target = {hit.point.x, kHeight, hit.point.z};
      // pressed still holds the previous step's state, so this is true only on the first step of a
      // press. The velocity is cleared so that old motion does not carry the ball past the new
      // point.
      if (!pressed) {
        t.SetLocalPosition(target);
        velocity = glm::vec3(0.0f);
      }
    }
  }
  // Updated even when the ray hit nothing: if a press starts off the board and slides onto it, the
  // ball glides there instead of jumping.
  pressed = touch != nullptr;
  if (dt > 0.0f) t.SetLocalPosition(SmoothDamp(t.LocalPosition(), target, velocity, 2.0f * dt, dt));
}

void CollinderTest::OnTriggerBegin(eng::Collider& other) {
  if (auto* tile = other.Object().GetComponent<DedodiZavo::TileProxy>()) {
    tile->RayClick();
    ++tilesClicked;
  }
}

void CollinderTest::Open() {
  // The board shows through: run it with --play to have tiles under the ball.
  TestSceneKit kit("CollinderTest", false);
  kit.Label("Note", "press over the board: the ball follows and clicks tiles");
  eng::SceneObject* ball = eng::SceneObject::Create("CollinderBall");
  ball->GetTransform().SetLocalPosition({0, CollinderTest::kHeight, 0});
  auto* sphere = ball->AddComponent<eng::SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetTrigger(true);
  // Kinematic, because the step callback sets the position itself and gravity must not pull the
  // ball away.
  ball->AddComponent<eng::RigidBody>()->SetKinematic(true);
  auto* self = ball->AddComponent<CollinderTest>();
  // The default target is the origin, 1.05 below the ball; without this line the ball would sink
  // before the first press.
  self->target = ball->GetTransform().LocalPosition();
}
