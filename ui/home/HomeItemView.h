#pragma once
// A cell of the home grid: the finished picture's icon, or its preview with a
// question mark while it is unfinished, an advert badge while it needs an
// advert unlock and a "new" badge until it is finished. A tap starts the
// picture, or first opens "UnlockDialog" for a locked advert picture. Cells are
// recycled: every SetData stops the loads of the previous picture, so a late
// image never lands in a reused cell. Taps before the image shows are ignored.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/RawImage.h"
#include "gameplay/data/GameAssetInfo.h"

class HomeItemView : public eng::Component {
 public:
  static constexpr const char* kUnlockDialog = "UnlockDialog";

  eng::Ref<eng::RawImage> preview, icon;
  eng::Ref<eng::SceneObject> adView, newView, questionView;

  GameAssetInfoPtr GameAsset;
  bool isIconReady = false;

  void SetData(int index, GameAssetInfoPtr picture);
  // After the finished board flew in: the finished icon and the badges again.
  void PlayNewItem();
  void onItemClick();
  void HandleClick();
  void OnFinishAdRewarded();

  // "preview", "icon", "adView", "newView", "questionView".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  void OnDestroyed() override { StopLoads(); }

 private:
  void StopLoads();
  void LoadIcon();
  void UpdateBadges();
  eng::Step ShowWhenSet(bool finished, GameAssetInfoPtr picture, unsigned generation);

  std::vector<eng::StepHandle> imageSteps_;
  eng::StepHandle progressStep_;
  unsigned generation_ = 0;
  // A reward earned before the image showed: the picture starts once it does.
  bool startWhenReady_ = false;
};
