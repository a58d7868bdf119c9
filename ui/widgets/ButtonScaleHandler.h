#pragma once
// A standard button that shrinks to 0.9 of its size over 0.2 s while pressed
// and grows back on release; clicks are the standard button's.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

class ButtonScaleHandler : public eng::Button, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  float PressScale = 0.9f;
  float PressSeconds = 0.2f;

  void OnPointerDown(const eng::UiPointer& p) override;
  void OnPointerUp(const eng::UiPointer& p) override;

  // The standard button's fields, "PressScale", "PressSeconds".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override { m_OldScale = GetTransform().LocalScale(); }
  void OnDestroyed() override { scaleTween_.Kill(); }

 private:
  glm::vec3 m_OldScale{1.0f};
  eng::Tween scaleTween_;
};
