/*
 * Shows the coin total, counts it up or down on changes, and flies collected coins to the icon.
 * Change messages reach OnCoinsChange, which passes them to Count unless m_IsKeep holds them back;
 * Sync then counts the held difference in one go. m_ShowCount is the amount last shown or being
 * counted to. PlayCollectCoins runs across several waits and checks after each that StopFlight has
 * not ended it.
 */
#include "ui/widgets/CoinsWidget.h"

#include "core/audio/AudioMgr.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiRect.h"
#include "gameplay/data/DataManager.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CoinsWidget");
  return log;
}

}  // namespace

void CoinsWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("text", m_CoinsText);
  f.NodeRef("icon", m_CoinsIcon);
}

const std::string& CoinsWidget::ShownText() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  eng::UiText* text = m_CoinsText.Get();
  return text ? text->Text() : none;
}

void CoinsWidget::Load(const std::vector<std::any>&) {
  if (eng::UiText* text = m_CoinsText.Get()) text->SetText(Global::GetSimpleNumber(DataManager::Instance().Coins()));
  // Repeated calls refresh the text but subscribe once; Unload clears the flag so that a later
  // Load subscribes again.
  if (subscribed_) return;
  subscribed_ = true;
  token_ = eng::MessageBus::Get().Subscribe<int, int>(
      EventsDefine::CoinsChange, [this](int oldValue, int newValue) { OnCoinsChange(oldValue, newValue); }, this);
}

void CoinsWidget::Unload() {
  if (!subscribed_) return;
  subscribed_ = false;
  eng::MessageBus::Get().Unsubscribe(token_);
}

void CoinsWidget::OnStart() { Load({}); }

// Drops a held change and shows the current total at once, without counting.
void CoinsWidget::OnActivated() {
  m_IsKeep = false;
  m_ShowCount = DataManager::Instance().Coins();
  if (eng::UiText* text = m_CoinsText.Get()) text->SetText(Global::GetSimpleNumber(m_ShowCount));
}

void CoinsWidget::OnDeactivated() { StopFlight(); }

void CoinsWidget::OnDestroyed() {
  Unload();
  coinAdd.Kill();
  StopFlight();
}

void CoinsWidget::StopFlight() {
  // A flight in progress sees the changed count and ends.
  alive_ = std::make_shared<int>(0);
  if (eng::SceneObject* coins = m_Coins.Get()) eng::Destroy(coins);
  m_Coins = nullptr;
}

void CoinsWidget::OnCoinsChange(int oldValue, int newValue) {
  // m_ShowCount stays as it was, so Sync knows where to start: with 100 shown and 50 coins gained
  // meanwhile, it counts from 100 to 150.
  if (m_IsKeep) return;
  m_ShowCount = newValue;
  Count(oldValue, newValue);
}

void CoinsWidget::Sync() {
  m_IsKeep = false;
  const int coins = DataManager::Instance().Coins();
  const int from = m_ShowCount;
  m_ShowCount = coins;
  Count(from, coins);
}

void CoinsWidget::Count(int from, int to) {
  eng::UiText* text = m_CoinsText.Get();
  if (!text) return;
  text->SetText(Global::GetSimpleNumber(to));
  // Ends the count before, or two tweens would write the text in turn.
  coinAdd.Kill();
  // Shared by the tween's getter and setter, as it has to live on after this call returns.
  auto shown = std::make_shared<int>(from);
  coinAdd = eng::Tweens::ToInt([shown] { return *shown; },
                               [this, shown](int v) {
                                 *shown = v;
                                 if (eng::UiText* t = m_CoinsText.Get()) t->SetText(Global::GetSimpleNumber(v));
                               },
                               to, kCountSeconds)
                .SetLink(this);
}

eng::Step CoinsWidget::PlayCollectCoins(eng::SceneObject* from) {
  // StopFlight replaces alive_, which expires this pointer. It is tested before any member is
  // touched after a wait.
  std::weak_ptr<int> alive = alive_;
  eng::Ref<eng::SceneObject> origin = from;
  auto asset = ResourcesManager::Load(kRewardCoinsTemplate, eng::AssetKind::Template);
  eng::SceneObject* coins = asset && origin.Get() ? ResourcesManager::Instantiate(asset, origin.Get()) : nullptr;
  if (!coins) {
    Log()->warn("no flying coins: {} did not load", kRewardCoinsTemplate);
    co_return;
  }
  m_Coins = coins;
  eng::Ref<eng::SceneObject> flight = coins;
  coins->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  coins->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  coins->GetTransform().SetLocalScale(glm::vec3(1.0f));
  // Does nothing when the flight, its child or the animator is missing.
  auto trigger = [&flight](const char* name) {
    eng::SceneObject* child = flight.Get() ? flight->FindChild("coins") : nullptr;
    if (auto* animator = child ? child->GetComponent<eng::UiAnimator>() : nullptr) animator->SetTrigger(name);
  };
  trigger("Out");
  co_await eng::WaitSeconds(kOutSeconds);
  if (alive.expired() || !flight.Get()) co_return;
  if (eng::SceneObject* icon = m_CoinsIcon.Get(); icon && flight->Parent()) {
    if (auto* rect = flight->GetComponent<eng::UiRect>()) {
      const glm::vec3 local = flight->Parent()->GetTransform().InverseTransformPoint(icon->GetTransform().Position());
      // The icon's position is brought into the parent's space, and its distance from the pivot is
      // added to the anchored position. With the icon at (300, 200), the pivot at (100, 50) and an
      // anchored position of (20, 10), the end is (220, 160).
      const glm::vec2 end = rect->AnchoredPosition() + (glm::vec2(local) - rect->LocalPivotPosition());
      eng::Ref<eng::UiRect> moved = rect;
      eng::Tweens::AnchorMove([moved] { return moved.Get() ? moved->AnchoredPosition() : glm::vec2(0.0f); },
                              [moved](glm::vec2 p) {
                                if (eng::UiRect* r = moved.Get()) r->SetAnchoredPosition(p);
                              },
                              end, kFlySeconds)
          .SetLink(flight.Get());
    }
  }
  // Runs even when no icon or rect was found; the coins then stay in place for the same time.
  trigger("In");
  co_await eng::WaitSeconds(kFlySeconds);
  // Stopped flights end here without the sound, and StopFlight has already destroyed the coins it
  // tracked.
  if (alive.expired() || !flight.Get()) co_return;
  AudioMgr::Instance().PlayCollectCoins();
  eng::Destroy(flight.Get());
  m_Coins = nullptr;
}
