#pragma once
// A scene prop that something sets off: it is placed relative to a target,
// started, and cleaned up again. IsTrigger reads true once it has gone off.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class TriggerProxy : public eng::Component {
 public:
  ~TriggerProxy() override = 0;

  eng::Ref<eng::SceneObject> Target;
  bool IsTrigger = false;

  virtual void InitTransform(eng::SceneObject* target) { Target = target; }
  virtual void StartTrigger() {}
  virtual void EndTrigger() {}
};
