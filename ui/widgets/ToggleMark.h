#pragma once
// Shows a toggle's state: its mark node is shown while the toggle on the same
// object is on (code may set the toggle silently, so the state is read each frame).
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class ToggleMark : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> mark;

  // "mark": a node of the template.
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnUpdate() override;
};
