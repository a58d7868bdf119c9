#pragma once
// Undoes the screen's width in design units on one element: its scale or its
// size is divided by the adaption scale (on one axis with OnlyX / OnlyY), once,
// when it is created.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "ui/adapters/AdaptorType.h"

class AdaptorHelper : public eng::Component {
 public:
  AdaptorType Type = AdaptorType::Scale;
  bool OnlyX = false;
  bool OnlyY = false;

  // The screen's width in design units over the design width: below 1 on
  // screens narrower than the design.
  static float GetAdaptionScale();

  // "Type" ("Scale", "Size", "KeepSizeScale"), "OnlyX", "OnlyY".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;

 private:
  glm::vec3 oriVector{1.0f};
  glm::vec2 oriSize{0.0f};
  eng::Ref<eng::UiRect> rect;
};

// Reads "Scale", "Size" or "KeepSizeScale" (or 0, 1, 2) into type; false when it is neither.
bool ReadAdaptorType(eng::TemplateFields& fields, const char* name, AdaptorType& type);
