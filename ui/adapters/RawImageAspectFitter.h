#pragma once
// Fits a raw image into a box (m_baseSize) keeping its texture's shape: a
// picture narrower than the box takes the box's height, a wider one its width.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"

class RawImageAspectFitter : public eng::Component {
 public:
  bool m_adjustOnStart = true;
  glm::vec2 m_baseSize{100.0f};

  // Refits after a texture was assigned.
  void AdjustAspect();
  float AspectRatio() const { return m_aspectRatio; }

  // "m_adjustOnStart", "m_baseSize".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;

 private:
  void CalculateAspectRatio();

  eng::Ref<eng::RawImage> m_image;
  float m_aspectRatio = 1;
  float m_rectAspectRatio = 1;
};
