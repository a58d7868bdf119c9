#pragma once
// A tweened percentage bar: Load([fraction]) runs the bar from 0.1 to the
// fraction in 0.5 s, its width a share of the full width it had when loaded,
// its text "{0}%" of the whole percent. Template "ProgressWidget": "bar"
// (the bar's rect), "text".
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "ui/window/IWidget.h"

class ProgressWidget : public eng::Component, public IWidget {
 public:
  eng::Ref<eng::UiRect> m_ProgressImgRect;
  eng::Ref<eng::UiText> m_ProgressTxt;
  float m_MaxValue = 0.0f;
  eng::Tween m_ProgressTweener;

  static constexpr float kStartValue = 0.1f;
  static constexpr float kDuration = 0.5f;

  // [fraction] as a float or double; anything else counts as 0.
  void Load(const std::vector<std::any>& param) override;
  void Unload() override;

  // Sets the bar and its text for a share of the full width.
  void Show(float value);
  // "87%" for 0.876: the whole percent, taken in single precision.
  static std::string PercentText(float value);

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnDestroyed() override { Unload(); }
};
