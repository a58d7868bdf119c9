#pragma once
// A tap detector for the play screen's mode switch: released inside its rect
// within 0.5 s of the press without moving more than 25 pixels, it toggles the
// open "GameView"'s switch and bounces (0.9 and back, 0.1 s each way).
#include <glm/glm.hpp>

#include "engine/ui/UiEventHandlers.h"
#include "engine/scene/SceneObject.h"
#include "ui/widgets/PointerTrigger.h"

class TapClick : public PointerTrigger,
                 public eng::PointerDownHandler,
                 public eng::PointerUpHandler,
                 public eng::DragHandler {
 public:
  static constexpr float StationaryTolerance = 25.0f;
  float TapSeconds = 0.5f;

  void OnPointerDown(const eng::UiPointer& p) override;
  void OnPointerUp(const eng::UiPointer& p) override;
  void OnDrag(const eng::UiPointer& p) override;

  bool IsDragging() const { return Is_Drag; }
  // "TapSeconds".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override { OldScale = GetTransform().LocalScale(); }
  void OnDestroyed() override;

 private:
  bool ContainsScreenPoint(const glm::vec2& screen) const;
  static void TapAction();

  double touchDownTime = 0;
  bool Is_Drag = false;
  glm::vec2 touchDownPoint{0.0f};
  glm::vec3 OldScale{1.0f};
};
