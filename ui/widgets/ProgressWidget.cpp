/*
 * Load ties a tween to Show, which sets the bar's width and the text from the same value, so the
 * two cannot drift apart.
 */
#include "ui/widgets/ProgressWidget.h"

#include <fmt/format.h>

#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

void ProgressWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("bar", m_ProgressImgRect);
  f.ComponentRef("text", m_ProgressTxt);
}

std::string ProgressWidget::PercentText(float value) {
  // The cast below drops the fraction, so 0.999 shows 99%, not 100%.
  const float percent = value * 100.0f;
  return fmt::format("{}%", static_cast<int>(percent));
}

void ProgressWidget::Show(float value) {
  if (eng::UiRect* bar = m_ProgressImgRect.Get()) {
    bar->SetSizeDelta({m_MaxValue * value, bar->SizeDelta().y});
  }
  if (eng::UiText* text = m_ProgressTxt.Get()) text->SetText(PercentText(value));
}

void ProgressWidget::Load(const std::vector<std::any>& param) {
  float fraction = 0.0f;
  if (!param.empty()) {
    // The pointer form of any_cast gives null on another type instead of throwing, so an int
    // leaves the fraction at 0.
    if (const auto* f = std::any_cast<float>(&param[0])) fraction = *f;
    else if (const auto* d = std::any_cast<double>(&param[0])) fraction = static_cast<float>(*d);
  }
  if (eng::UiRect* bar = m_ProgressImgRect.Get()) m_MaxValue = bar->SizeDelta().x;
  // An earlier run must stop first, or it would overwrite the start value.
  m_ProgressTweener.Kill();
  Show(kStartValue);
  std::weak_ptr<void> alive = Object().Weak();
  m_ProgressTweener = eng::Tweens::Value(kStartValue, fraction, kDuration, [this, alive](float v) {
                        if (!alive.expired()) Show(v);
                      }).SetLink(this);
}

void ProgressWidget::Unload() { m_ProgressTweener.Kill(); }
