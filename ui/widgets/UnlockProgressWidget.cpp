/*
 * Load walks the unlock ladder to the first step neither reached nor already owned, shows that
 * step's icon group and fills the bar by the share of the way from the step before it. If the
 * picture has not been counted yet, it stores the new progress at once and then animates the bar
 * by one picture. The animation only shows the result; its completion opens the unlock view when
 * the step is reached.
 */
#include "ui/widgets/UnlockProgressWidget.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"
#include "gameplay/data/DataManager.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/window/WindowManagerV2.h"

namespace {

// The order decides which kind wins when a step names several; KindOf and IdOf both walk this
// table, so kind and id come from the same key.
constexpr std::array<std::pair<const char*, EProp>, 4> kKinds = {
    std::pair{"tweezer", EProp::Tweezer}, std::pair{"flatiron", EProp::Flatiron}, std::pair{"theme", EProp::Theme},
    std::pair{"box", EProp::Box}};

}  // namespace

void UnlockProgressWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("bar", m_ProgressImgRect);
  f.ComponentRef("text", m_ProgressTxt);
  f.NodeRef("tweezer", m_TweezerNode);
  f.NodeRef("flatiron", m_FlatironNode);
  f.NodeRef("theme", m_ThemeNode);
  f.NodeRef("box", m_BoxNode);
}

EProp UnlockProgressWidget::KindOf(const UnlockAssetInfo& step) {
  for (const auto& [key, kind] : kKinds) {
    if (step.asset.count(key)) return kind;
  }
  return EProp::Tweezer;
}

int UnlockProgressWidget::IdOf(const UnlockAssetInfo& step) {
  for (const auto& [key, kind] : kKinds) {
    if (auto it = step.asset.find(key); it != step.asset.end()) return it->second;
  }
  return 0;
}

void UnlockProgressWidget::ShowFill(float fill) {
  if (eng::UiRect* bar = m_ProgressImgRect.Get()) bar->SetSizeDelta({fill * m_MaxValue, bar->SizeDelta().y});
  if (eng::UiText* text = m_ProgressTxt.Get()) text->SetText(ProgressWidget::PercentText(fill));
}

void UnlockProgressWidget::Load(const std::vector<std::any>& param) {
  const std::string* id = param.empty() ? nullptr : std::any_cast<std::string>(&param[0]);
  const std::string metaId = id ? *id : std::string();
  auto& data = DataManager::Instance();
  const bool counted = data.HasGetFinishUnlockReward(metaId);
  if (eng::UiRect* bar = m_ProgressImgRect.Get()) m_MaxValue = bar->SizeDelta().x;
  // p is the progress, c the level of the last step passed. With p = 3 and steps at 5 (owned) and
  // 10, the first step lifts both to 5, the second becomes next, and the bar runs from 0/5 to 1/5,
  // or 0% to 20%.
  int p = data.UnlockProgress();
  int c = 0;
  const auto& ladder = data.UnlockAssetInfos();
  const UnlockAssetInfo* next = nullptr;
  for (const UnlockAssetInfo& step : ladder) {
    if (p >= step.needLevel) {
      c = step.needLevel;
    } else if (data.IsPropUnlock(KindOf(step), IdOf(step))) {
      // Bought in the shop: the step counts as passed.
      c = step.needLevel;
      // The lift stays local until a picture is counted below; showing a counted picture again
      // stores nothing.
      p = step.needLevel;
    } else {
      next = &step;
      break;
    }
  }
  for (eng::SceneObject* node : {m_TweezerNode.Get(), m_FlatironNode.Get(), m_ThemeNode.Get(), m_BoxNode.Get()}) {
    if (node) node->SetActive(false);
  }
  // With the ladder finished the widget hides and returns before the picture is marked as counted.
  if (!next) {
    Object().SetActive(false);
    return;
  }
  Object().SetActive(true);
  const std::pair<const char*, eng::SceneObject*> groups[] = {{"tweezer", m_TweezerNode.Get()},
                                                              {"flatiron", m_FlatironNode.Get()},
                                                              {"theme", m_ThemeNode.Get()},
                                                              {"box", m_BoxNode.Get()}};
  for (const auto& [key, node] : groups) {
    if (node && next->asset.count(key)) node->SetActive(true);
  }
  const EProp kind = KindOf(*next);
  const int propId = IdOf(*next);
  const int needLevel = next->needLevel;
  const int span = needLevel - c;
  const float f = span >= 1 ? static_cast<float>(p - c) / static_cast<float>(span) : 1.0f;
  ShowFill(f);
  if (counted) return;

  // Flag and progress are stored before the tween starts, so closing the screen during the fill
  // neither loses the picture nor counts it twice.
  data.SetFinishUnlockReward(metaId, true);
  const float g = static_cast<float>(p + 1 - c) / static_cast<float>(span > 1 ? span : 1);
  data.SetUnlockProgress(p + 1);
  m_ProgressTweener.Kill();
  m_ProgressTweener = eng::Tweens::Value(f, g, kFillSeconds, [this](float v) { ShowFill(v); })
                          .OnComplete([g, kind, propId, needLevel] {
                            // Exact comparison works here: at the step p + 1 - c equals the span,
                            // and a number divided by itself is exactly 1.
                            if (g != 1.0f) return;
                            WindowManagerV2::ShowView("UnlockPropView", {kind, propId, needLevel});
                          })
                          .SetLink(this);
}

void UnlockProgressWidget::Unload() { m_ProgressTweener.Kill(); }
