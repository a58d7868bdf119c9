#pragma once
// The frame-rate box of the debug overlay: counts immediate-mode overlay
// passes over real time and shows the rate once a second, white at 20 and
// above, yellow above 15, red below.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class DrawFps : public eng::Component {
 public:
  bool DrawFPS = true;
  int fontSize = 50;  // the box's text style
  glm::vec4 Rect{50, 10, 250, 150};
  float timee = 0.0f;
  int frameCount = 0;
  float fps = 0.0f;

  // One overlay pass: counts unscaledDelta seconds and draws the box.
  void OnOverlayPass(float unscaledDelta);
  std::string FpsText() const;
  glm::vec4 FpsColor() const;

  void ReadFields(eng::TemplateFields& fields) override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  int handler_ = 0;
};
