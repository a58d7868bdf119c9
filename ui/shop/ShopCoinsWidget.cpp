/*
 * Shows the coin balance and animates coins flying to the counter. The text follows the
 * coin-change message unless kept_ is set; Sync clears that hold and reads the balance again. The
 * flight is visual only and does not touch the balance or the text.
 */
#include "ui/shop/ShopCoinsWidget.h"

#include "core/config/EventsDefine.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "gameplay/data/DataManager.h"

void ShopCoinsWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("m_CoinsTxt", m_CoinsTxt);
  f.NodeRef("m_CoinIcon", m_CoinIcon);
}

void ShopCoinsWidget::OnStart() {
  // Skips the load if the owner has already done it, so the subscription is not renewed
  // needlessly.
  if (!loaded_) Load({});
}

void ShopCoinsWidget::OnDestroyed() {
  Unload();
  // Coins normally hang under the counter's parent, so they would not disappear with this object.
  // Those that already landed give a null reference and are passed over.
  for (auto& coin : flying_)
    if (auto* c = coin.Get()) eng::Destroy(c, -1);
  flying_.clear();
}

void ShopCoinsWidget::Load(const std::vector<std::any>&) {
  // Drops the previous subscription before its token is overwritten.
  if (loaded_) Unload();
  loaded_ = true;
  kept_ = false;
  Show(DataManager::Instance().Coins());
  token_ = eng::MessageBus::Get().Subscribe<int, int>(
      EventsDefine::CoinsChange,
      [this](int, int now) {
        if (!kept_) Show(now);
      },
      this);
}

void ShopCoinsWidget::Unload() {
  if (token_) eng::MessageBus::Get().Unsubscribe(token_);
  token_ = 0;
  loaded_ = false;
}

void ShopCoinsWidget::Sync() {
  kept_ = false;
  Show(DataManager::Instance().Coins());
}

void ShopCoinsWidget::Show(int coins) {
  shown_ = coins;
  if (auto* t = m_CoinsTxt.Get()) t->SetText(std::to_string(coins));
}

eng::Step ShopCoinsWidget::PlayCollectCoins(eng::SceneObject* from) {
  // Without an icon the coins fly to the counter object itself.
  eng::SceneObject* target = m_CoinIcon.Get() ? m_CoinIcon.Get() : &Object();
  // With no source there is nothing to draw, but the step still lasts one flight, so a caller
  // waiting on it does not continue at once.
  if (!from) {
    co_await eng::WaitSeconds(kFlightSeconds);
    co_return;
  }
  // Both ends are read once, before any coin is made; later movement of either object does not
  // change the flight.
  const glm::vec3 start = from->GetTransform().Position();
  const glm::vec3 end = target->GetTransform().Position();
  for (int i = 0; i < kFlyingCoins; ++i) {
    // Coins live under the counter's parent so they draw over the shop.
    eng::SceneObject* coin = eng::SceneObject::Create("FlyingCoin", Object().Parent() ? Object().Parent() : &Object());
    auto* rect = coin->AddComponent<eng::UiRect>();
    rect->SetSizeDelta({72, 72});
    auto* image = coin->AddComponent<eng::UiImage>();
    eng::kit::Style(*image, eng::kit::Slice::Badge, eng::kit::kAccent);
    // Keeps the flying coins from catching pointers meant for what lies beneath.
    image->SetHitTarget(false);
    // Lays the coins out in rows of three: coin 0 starts at (-30, 0) from the source, coin 4 at
    // (0, 30).
    coin->GetTransform().SetPosition(start + glm::vec3((i % 3 - 1) * 30.0f, (i / 3) * 30.0f, 0.0f));
    eng::Tweens::Move(coin->GetTransform(), end, kFlightSeconds)
        .SetDelay(i * kCoinSpacingSeconds)
        .SetEase(eng::Ease::InQuad)
        .OnComplete([coin] { eng::Destroy(coin); });
    flying_.emplace_back(coin);
  }
  // The last coin starts after (kFlyingCoins - 1) spacings, so this wait covers its delay plus its
  // flight.
  co_await eng::WaitSeconds(kFlightSeconds + (kFlyingCoins - 1) * kCoinSpacingSeconds);
  flying_.clear();
}
