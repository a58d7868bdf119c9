#pragma once
// Scales a root canvas designed for a reference resolution to the screen:
// match 0 fits the width, 1 the height, values between blend them on a
// logarithmic scale. Without a scaler a canvas is one unit per pixel.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class CanvasScaler : public Component {
 public:
  glm::vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(const glm::vec2& r);
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // Screen pixels per canvas unit on a screen of that size.
  float ScaleFor(const glm::vec2& screen) const;

  void ReadFields(TemplateFields& fields) override;

 private:
  glm::vec2 reference_{1242.0f, 2208.0f};
  float match_ = 0.0f;
};

}  // namespace eng
