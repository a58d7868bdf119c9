#pragma once
// The pop-up that unlocks an advert picture: its preview twice (the card and
// the blurred backdrop) and a watch button. Parameters [picture, false]. When
// the rewarded advert is earned the dialog closes, then successCallback runs;
// an advert closed early or not available leaves it open and unlocks nothing.
#include <functional>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/RawImage.h"
#include "gameplay/data/GameAssetInfo.h"
#include "ui/window/WindowViewController.h"

class UnlockDialog : public WindowViewController {
 public:
  eng::Ref<eng::SceneObject> ADLayout;
  eng::Ref<eng::RawImage> previewImage, previewImage2;

  GameAssetInfoPtr GameAsset;
  std::function<void()> successCallback;

  void ViewDidInit(const ViewParams& param) override;
  void ViewWillClose() override;
  void onAdUnlockClick();

  bool InvokeHandler(const std::string& handler, const std::string& arg) override;
  // "ADLayout", "previewImage", "previewImage2".
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  eng::Step ShowPreviews();
  void StopLoads();

  std::vector<eng::StepHandle> imageSteps_;
  eng::StepHandle previewStep_;
};

// The picture in a view parameter, or none.
GameAssetInfoPtr ParamPicture(const std::any& param);
