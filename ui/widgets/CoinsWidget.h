#pragma once
// The coin counter of the finish screen and the shop: shows the player's coins,
// counts up over 1 s on "CoinsChange", and can be held while coins fly into
// it (Keep, then the change, then PlayCollectCoins, then Sync). Template
// "CoinsWidget": "text", "icon" (where flying coins land).
#include <memory>

#include "engine/bus/MessageBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiText.h"
#include "ui/window/IWidget.h"

class CoinsWidget : public eng::Component, public IWidget {
 public:
  static constexpr const char* kRewardCoinsTemplate = "Main/Prefab/Particle/RewardCoins/RewardCoins.prefab";
  static constexpr float kCountSeconds = 1.0f;
  static constexpr double kOutSeconds = 0.5;
  static constexpr float kFlySeconds = 0.6f;

  eng::Ref<eng::UiText> m_CoinsText;
  eng::Ref<eng::SceneObject> m_CoinsIcon;
  int m_ShowCount = 0;
  bool m_IsKeep = false;
  eng::Ref<eng::SceneObject> m_Coins;
  eng::Tween coinAdd;

  // Shows the coins and listens to their changes (once, however often loaded).
  void Load(const std::vector<std::any>& param) override;
  void Unload() override;
  void Keep() { m_IsKeep = true; }
  // Releases the hold and counts from the last count shown to the coins now.
  void Sync();
  eng::SceneObject* GetCoinsIconTransform() const { return m_CoinsIcon.Get(); }
  // Coins burst out at `from`, fly to the icon and land with the coin sound;
  // stops (and the coins go) when the widget is disabled or destroyed.
  eng::Step PlayCollectCoins(eng::SceneObject* from);
  const std::string& ShownText() const;

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void OnCoinsChange(int oldValue, int newValue);
  void Count(int from, int to);
  void StopFlight();

  eng::MessageBus::Token token_{};
  bool subscribed_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
