#pragma once
// A ball rolled at a target: it waits Distance behind the target, facing it, and
// once started is pushed forward; touching the target sends "Play" once.
#include "engine/physics/TriggerListener.h"
#include "gameplay/camera/TriggerProxy.h"

namespace eng {
class RigidBody;
}

class BallTrigger : public TriggerProxy, public eng::TriggerListener {
 public:
  static constexpr float kRestHeight = 0.5f;
  static constexpr float kPush = 500.0f;  // acceleration of the one-step push

  eng::Ref<eng::RigidBody> Body;
  float Distance = 2.0f;

  void InitTransform(eng::SceneObject* target) override;
  void StartTrigger() override;
  void EndTrigger() override;

  void ReadFields(eng::TemplateFields& fields) override;

  void OnTriggerBegin(eng::Collider& other) override;
};
