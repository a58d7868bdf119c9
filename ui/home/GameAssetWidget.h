#pragma once
// A tile on the My work shelves: a finished picture's icon over a placeholder,
// and the advert badge while it needs an unlock. A tap checks the unlock first
// (a locked picture opens "BonusLevelDialog", whose OK plays the rewarded
// advert), then starts the picture once its icon shows.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/RawImage.h"
#include "gameplay/data/GameAssetInfo.h"

class GameAssetWidget : public eng::Component {
 public:
  static constexpr const char* kBonusDialog = "BonusLevelDialog";

  eng::Ref<eng::RawImage> AssetIcon;
  eng::Ref<eng::SceneObject> AdIcon, BG, Button;
  bool isMysterious = false;

  GameAssetInfoPtr GameAsset;
  bool isIconReady = false;

  void SetData(int index, GameAssetInfoPtr picture);
  void HideSelf();
  void HandleClick();
  // False (and the unlock dialog opens) when the picture needs an advert first.
  bool CheckPlay();
  void OnBtnStartClick();
  void OnFinishAdRewarded();

  // "AssetIcon", "AdIcon", "BG", "Button", "isMysterious".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override { Recover(); }

 private:
  void Recover();
  eng::Step ShowIcon(GameAssetInfoPtr picture, unsigned generation);

  std::vector<eng::StepHandle> imageSteps_;
  eng::StepHandle iconStep_;
  unsigned generation_ = 0;
  bool wired_ = false;
};
