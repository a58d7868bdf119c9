#pragma once
// A press shrinks Root to 0.9 over 0.2 s; the release grows it back and, once
// it is back, runs Click. A new press before that cancels the pending click.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEventHandlers.h"

class ClickScaleAnim : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  // The node scaled; its own when left empty.
  eng::Ref<eng::SceneObject> Root;
  std::vector<std::function<void()>> Click;
  float PressScale = 0.9f;
  float PressSeconds = 0.2f;

  void AddClick(std::function<void()> listener) { Click.push_back(std::move(listener)); }

  void OnPointerDown(const eng::UiPointer& eventData) override;
  void OnPointerUp(const eng::UiPointer& eventData) override;

  // "Root" (a node of the template), "PressScale", "PressSeconds".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  eng::SceneObject* RootObject();
  glm::vec3 oriScale{1.0f};
  bool started_ = false;
  eng::Tween t_scale;
};
