#pragma once
// The shop's coin counter: shows the player's coins and follows "CoinsChange";
// Keep holds the number shown while a reward is paid, PlayCollectCoins flies
// coins from a point to the counter, and Sync lets the number catch up.
#include <vector>

#include <glm/glm.hpp>

#include "engine/bus/MessageBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/UiText.h"
#include "ui/window/IWidget.h"

class ShopCoinsWidget : public eng::Component, public IWidget {
 public:
  static constexpr int kFlyingCoins = 6;
  static constexpr float kFlightSeconds = 0.6f;
  static constexpr float kCoinSpacingSeconds = 0.08f;

  eng::Ref<eng::UiText> m_CoinsTxt;
  eng::Ref<eng::SceneObject> m_CoinIcon;  // where the coins fly to

  void Load(const std::vector<std::any>& param) override;
  void Unload() override;
  void Keep() { kept_ = true; }
  void Sync();
  // Coins fly from the node's centre to the icon; ends when the last arrives.
  eng::Step PlayCollectCoins(eng::SceneObject* from);
  int Shown() const { return shown_; }

  // "m_CoinsTxt", "m_CoinIcon".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void Show(int coins);
  bool kept_ = false;
  bool loaded_ = false;
  int shown_ = 0;
  eng::MessageBus::Token token_ = 0;
  std::vector<eng::Ref<eng::SceneObject>> flying_;
};
