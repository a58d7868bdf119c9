#pragma once
// The finish screen's way to the next prop of the unlock ladder: shows how far
// the finished pictures have come toward the next step, counts this picture
// once, and opens "UnlockPropView" when the fill reaches the step. Template
// "UnlockProgressWidget": "bar", "text", "tweezer", "flatiron", "theme", "box"
// (one icon group per prop kind).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/EProp.h"
#include "gameplay/data/UnlockAssetInfo.h"
#include "ui/window/IWidget.h"

class UnlockProgressWidget : public eng::Component, public IWidget {
 public:
  static constexpr float kFillSeconds = 0.5f;

  eng::Ref<eng::UiRect> m_ProgressImgRect;
  eng::Ref<eng::UiText> m_ProgressTxt;
  eng::Ref<eng::SceneObject> m_TweezerNode, m_FlatironNode, m_ThemeNode, m_BoxNode;
  float m_MaxValue = 0.0f;
  eng::Tween m_ProgressTweener;

  // [metaId] of the finished picture.
  void Load(const std::vector<std::any>& param) override;
  void Unload() override;

  // The kind and id a ladder step unlocks: the first of "tweezer", "flatiron",
  // "theme", "box" it names; tweezer 0 when it names none.
  static EProp KindOf(const UnlockAssetInfo& step);
  static int IdOf(const UnlockAssetInfo& step);

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnDestroyed() override { Unload(); }

 private:
  void ShowFill(float fill);
};
