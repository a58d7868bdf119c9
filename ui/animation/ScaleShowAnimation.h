#pragma once
// A pop-in: the element starts at zero size, waits DelayTime, overshoots by 0.1
// in 0.25 s and settles back in 0.15 s.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

class ScaleShowAnimation : public eng::Component {
 public:
  float DelayTime = 0;

  // "DelayTime".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override { oriScale = GetTransform().LocalScale(); }
  void OnStart() override;
  void OnDestroyed() override { sequence.Kill(); }

 private:
  glm::vec3 oriScale{1.0f};
  eng::Sequence sequence;
};
