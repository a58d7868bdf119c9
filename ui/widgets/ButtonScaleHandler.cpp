#include "ui/widgets/ButtonScaleHandler.h"

#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

void ButtonScaleHandler::ReadFields(eng::TemplateFields& f) {
  eng::Button::ReadFields(f);
  f.Read("PressScale", PressScale);
  f.Read("PressSeconds", PressSeconds);
}

// The standard button has no press or release work of its own: both paths only scale.
void ButtonScaleHandler::OnPointerDown(const eng::UiPointer&) {
  scaleTween_.Kill();
  scaleTween_ = eng::Tweens::Scale(GetTransform(), m_OldScale * PressScale, PressSeconds);
}

void ButtonScaleHandler::OnPointerUp(const eng::UiPointer&) {
  scaleTween_.Kill();
  scaleTween_ = eng::Tweens::Scale(GetTransform(), m_OldScale, PressSeconds);
}
