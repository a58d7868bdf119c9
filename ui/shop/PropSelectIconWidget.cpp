/*
 * Adds lock, advert and unlock-animation states on top of the base cell's selection. Load sets the
 * picture, asks the validators about the current id and subscribes to the unlock message; Unload
 * undoes the subscription and the animation so the cell can be loaded with another prop. The
 * cached validator answers decide what a click does, so they must be refreshed whenever the prop's
 * state changes. Advert clicks finish later, in a callback that checks the cell again.
 */
#include "ui/shop/PropSelectIconWidget.h"

#include "core/config/CommonEnum.h"
#include "core/config/EventsDefine.h"
#include "core/singleton/CoroMgr.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"

void PropSelectIconWidget::ReadFields(eng::TemplateFields& f) {
  PropSelectWidget::ReadFields(f);
  f.ComponentRef("m_Icon", m_Icon);
  f.ComponentRef("m_FullIcon", m_FullIcon);
  f.Read("m_IsFixedSize", m_IsFixedSize);
  f.Read("m_IsFullIcon", m_IsFullIcon);
  f.NodeRef("m_Unknown", m_Unknown);
  f.NodeRef("m_UnknownEffect", m_UnknownEffect);
  f.NodeRef("m_Ad", m_Ad);
  f.NodeRef("m_NormalBg", m_NormalBg);
}

std::string PropSelectIconWidget::GetTag(EProp kind) {
  switch (kind) {
    case EProp::Tweezer: return TWEEZER_TAG;
    case EProp::Flatiron: return FLATIRON_TAG;
    case EProp::Theme: return THEME_TAG;
    case EProp::Box: return BOX_TAG;
  }
  return "";
}

EProp PropSelectIconWidget::GetPropType(const std::string& tag) {
  if (tag == FLATIRON_TAG) return EProp::Flatiron;
  if (tag == THEME_TAG) return EProp::Theme;
  if (tag == BOX_TAG) return EProp::Box;
  return EProp::Tweezer;
}

void PropSelectIconWidget::Load(const std::vector<std::any>& param) {
  // Runs first because a cell that is already loaded is unloaded inside it, through the virtual
  // Unload, which also clears unlockToken_ for the subscription below.
  PropSelectWidget::Load(param);
  if (auto* full = m_FullIcon.Get()) full->Object().SetActive(m_IsFullIcon);
  if (auto* icon = m_Icon.Get()) icon->Object().SetActive(!m_IsFullIcon);
  if (!param.empty()) {
    if (eng::UiImage* shown = ShownIcon()) {
      // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match
      // is exact: the value must be a std::shared_ptr<eng::Sprite>, or the image is cleared.
      const auto* sprite = std::any_cast<std::shared_ptr<eng::Sprite>>(&param[0]);
      shown->SetSprite(sprite ? *sprite : nullptr);
      if (sprite && *sprite && !m_IsFixedSize) shown->SetNativeSize();
    }
  }
  UpdateUnknown();
  UpdateAd();
  if (!unlockToken_) {
    unlockToken_ = eng::MessageBus::Get().Subscribe<EProp, int>(
        EventsDefine::UnlockPropAfterScroll, [this](EProp kind, int id) { OnUnlockAfterScroll(kind, id); }, this);
  }
}

// Without an overlay node the validator is not asked and m_IsUnknown keeps its value. With no
// validator the answer is empty, which counts as unlocked.
void PropSelectIconWidget::UpdateUnknown() {
  if (!m_Unknown) return;
  m_IsUnknown = m_UnkownValidator ? std::optional<bool>(m_UnkownValidator(SelectId())) : std::nullopt;
  const bool locked = m_IsUnknown.value_or(false);
  m_Unknown->SetActive(locked);
  if (eng::UiImage* shown = ShownIcon()) shown->Object().SetActive(!locked);
}

// Same scheme as UpdateUnknown: an empty answer counts as no advert, and a cell without a badge
// node skips the check.
void PropSelectIconWidget::UpdateAd() {
  if (!m_Ad) return;
  m_IsAd = m_AdValidator ? std::optional<bool>(m_AdValidator(SelectId())) : std::nullopt;
  m_Ad->SetActive(m_IsAd.value_or(false));
}

void PropSelectIconWidget::Select(bool isSelected) {
  PropSelectWidget::Select(isSelected);
  if (auto* bg = m_NormalBg.Get()) bg->SetActive(!isSelected);
}

void PropSelectIconWidget::OnClick() {
  // Tested before the lock, so a cell that is both locked and marked for an advert still plays the
  // advert.
  if (m_IsAd.value_or(false)) {
    const REWARDED_PLACE place =
        SelectTag() == FLATIRON_TAG ? REWARDED_PLACE::UnlockFlatiron : REWARDED_PLACE::UnlockTweezer;
    // The cell may be gone or reused by the time the advert pays out.
    eng::Ref<PropSelectIconWidget> self(this);
    const int id = SelectId();
    const EProp kind = GetPropType();
    eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(place, [self, id, kind] {
      PropSelectIconWidget* cell = self.Get();
      // If the cell was loaded for prop 4 and shows prop 9 at payout, prop 4 is still unlocked
      // through the captured id and kind, but prop 9 is not selected.
      if (!cell || cell->SelectId() != id) {
        DataManager::Instance().UnlockProp(kind, id);
        return;
      }
      cell->BaseClick();
      DataManager::Instance().UnlockProp(kind, id);
      // Comes after UnlockProp so that the validator is asked again with the unlock already
      // requested.
      cell->UpdateAd();
    });
    return;
  }
  if (m_IsUnknown.value_or(false)) return;
  BaseClick();
}

void PropSelectIconWidget::OnUnlockAfterScroll(EProp kind, int id) {
  // The message reaches every loaded cell of this class, so each one filters by both tag and id;
  // ids alone may repeat between kinds.
  if (GetTag(kind) != SelectTag() || id != SelectId()) return;
  // A repeated message restarts the animation rather than running two at once.
  if (m_PlayGetCo.IsValid()) CoroMgr::Instance().StopCoro(m_PlayGetCo);
  m_PlayGetCo = CoroMgr::Instance().StartCoro(PlayGet(), this);
}

// The handle is not cleared when the step ends by itself, so validity alone does not mean it is
// still playing.
bool PropSelectIconWidget::PlayingUnlock() const {
  return m_PlayGetCo.IsValid() && eng::StepScheduler::Get().IsRunning(m_PlayGetCo);
}

// Refreshes the lock first, so the icon is back before the effect starts. It then selects through
// BaseClick, which skips the advert and lock checks of OnClick.
eng::Step PropSelectIconWidget::PlayGet() {
  UpdateUnknown();
  co_await eng::EndOfFrame();
  BaseClick();
  if (auto* effect = m_UnknownEffect.Get()) effect->SetActive(true);
  if (eng::Transform* first = GetTransform().Child(0)) {
    // Relative and played there and back: a scale of 1 goes to 0.7 in 0.14 s and returns to 1 in
    // another 0.14 s.
    eng::Tweens::Scale(*first, glm::vec3(-0.3f), 0.14f)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(2, eng::LoopType::Yoyo)
        .SetTarget(this);
  }
}

void PropSelectIconWidget::Unload() {
  PropSelectWidget::Unload();
  if (unlockToken_) eng::MessageBus::Get().Unsubscribe(unlockToken_);
  unlockToken_ = 0;
  if (m_PlayGetCo.IsValid()) CoroMgr::Instance().StopCoro(m_PlayGetCo);
  m_PlayGetCo = {};
  // Finds the scale tween through the target set in PlayGet; stopping the step alone would leave
  // that tween running.
  eng::TweenEngine::Get().KillTarget(this, true);
  if (auto* effect = m_UnknownEffect.Get()) effect->SetActive(false);
}
