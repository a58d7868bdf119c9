#pragma once
// Per screen shape scale, size and offset of one element, once, when it is
// created: tall phones (height over width above 2.0; below 2.1 with the
// Android2Offset), tablets (below 1.4) and standard phones each have their
// factor and offset.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "ui/adapters/AdaptorType.h"

class IOSAdaptorHelper : public eng::Component {
 public:
  enum class AdaptorFrequency { Once = 0, Force = 1 };

  AdaptorFrequency Frequency = AdaptorFrequency::Once;  // not consulted
  bool OnlyAdaptorIOS = true;
  AdaptorType Type = AdaptorType::Scale;
  bool OnlyX = false;
  bool OnlyY = false;
  float Iphone8Scale = 1;
  glm::vec2 Iphone8Offset{0.0f};
  glm::vec2 Android2Offset{0.0f};
  float IphoneXScale = 1;
  glm::vec2 IphoneXOffset{0.0f};
  float IpadScale = 1;
  glm::vec2 IpadOffset{0.0f};

  // The fields above by their names; "Type" as in AdaptorHelper.
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;

 private:
  void Apply(float k);
  void KeepFootprint(float k);

  glm::vec3 oriVector{1.0f};
  glm::vec2 oriSize{0.0f};
  glm::vec2 oriPos{0.0f};
  eng::Ref<eng::UiRect> rect;
};
