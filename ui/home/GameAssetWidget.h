#pragma once
// A tile on the My work shelves: a finished picture's icon over a placeholder,
// and the advert badge while it needs an unlock. A tap checks the unlock first
// (a locked picture opens "BonusLevelDialog", whose OK plays the rewarded
// advert), then starts the picture once its icon shows. While it shows a
// picture it hears the debug panel's "ShowIcons" and "HideIcons"; the reveal
// helpers fade a newly finished picture in over its placeholder.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/RawImage.h"
#include "gameplay/data/GameAssetInfo.h"

class GameAssetWidget : public eng::Component {
 public:
  static constexpr const char* kBonusDialog = "BonusLevelDialog";
  static constexpr const char* kShowIcons = "ShowIcons";
  static constexpr const char* kHideIcons = "HideIcons";

  eng::Ref<eng::RawImage> AssetIcon;
  eng::Ref<eng::SceneObject> AdIcon, BG, Button;
  std::vector<eng::Ref<eng::SceneObject>> ShowFxs;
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
  // Does nothing: the press is only a press.
  void OnClickDown() {}

  // Reveal: the placeholder over a transparent icon; the placeholder fades out
  // in 0.5 s; the effects show and the icon fades in from 0.65 and bounces.
  void SetNewItem();
  void PlayNewItemStart();
  void PlayNewItem();

  // "AssetIcon", "AdIcon", "BG", "Button", "ShowFxs" (node paths), "isMysterious".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override { Recover(); }

 private:
  void Recover();
  void ListenForIconSwitches();
  void ShowIconOverPlaceholder(bool iconOn);
  eng::Step ShowIcon(GameAssetInfoPtr picture, unsigned generation);

  std::vector<eng::StepHandle> imageSteps_;
  eng::StepHandle iconStep_;
  unsigned generation_ = 0;
  bool wired_ = false;
  bool listening_ = false;
};
