/*
 * Runs one recycled cell from picture to started game. SetData resets the cell and LoadIcon
 * requests the textures; the arrival of the one to be shown starts ShowWhenSet, which fills the
 * image, enables it and sets isIconReady. HandleClick starts nothing before that flag is set.
 * StopLoads raises generation_, and each callback or step compares its own copy with it, so work
 * begun for an earlier picture drops out.
 */
#include "ui/home/HomeItemView.h"

#include <string>

#include "core/image/AsyncImageDownload.h"
#include "core/singleton/CoroMgr.h"
#include "engine/scene/TemplateFields.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "ui/adapters/RawImageAspectFitter.h"
#include "ui/home/LoadingView.h"
#include "ui/home/UnlockDialog.h"
#include "ui/widgets/PointerTrigger.h"
#include "ui/window/WindowManagerV2.h"

namespace {

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
// returned.
std::string FileName(const std::string& url) { return url.substr(url.find_last_of('/') + 1); }

void Show(eng::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

void HomeItemView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("preview", preview);
  f.ComponentRef("icon", icon);
  f.NodeRef("adView", adView);
  f.NodeRef("newView", newView);
  f.NodeRef("questionView", questionView);
}

void HomeItemView::OnCreated() {
  // The trigger keeps this callback, so it holds a weak pointer and a tap after the cell is gone
  // does nothing.
  std::weak_ptr<eng::Component> self = weak_from_this();
  auto* trigger = Object().GetComponent<PointerTrigger>();
  if (!trigger) return;
  trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
    if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<HomeItemView*>(live.get())->onItemClick();
  });
}

void HomeItemView::StopLoads() {
  // The new number also turns away a callback that still arrives after its step was stopped.
  ++generation_;
  for (const eng::StepHandle& h : imageSteps_) eng::StepScheduler::Get().Stop(h);
  imageSteps_.clear();
  if (progressStep_.IsValid()) CoroMgr::Instance().StopCoro(progressStep_);
  progressStep_ = {};
  // Cleared here so that a reward earned for the old picture cannot start the next one put in this
  // cell.
  startWhenReady_ = false;
}

void HomeItemView::SetData(int index, GameAssetInfoPtr picture) {
  Object().SetName(std::to_string(index));
  StopLoads();
  isIconReady = false;
  GameAsset = std::move(picture);
  // An empty cell leaves here, because LoadIcon and UpdateBadges read GameAsset without a check.
  if (!GameAsset) {
    Show(adView.Get(), false);
    Show(newView.Get(), false);
    Show(questionView.Get(), false);
    if (auto* i = icon.Get()) i->SetEnabled(false);
    if (auto* p = preview.Get()) p->SetEnabled(false);
    return;
  }
  LoadIcon();
  UpdateBadges();
}

void HomeItemView::UpdateBadges() {
  auto& data = DataManager::Instance();
  Show(adView.Get(), data.IsGamePlayNeedAd(GameAsset->type, GameAsset->metaId));
  Show(newView.Get(), GameAsset->isNew && !data.HasGetFinishReward(GameAsset->metaId));
}

void HomeItemView::LoadIcon() {
  for (eng::RawImage* image : {icon.Get(), preview.Get()}) {
    if (!image) continue;
    image->SetEnabled(false);
    // ShowWhenSet takes a texture on the image as proof that its load worked; one left from the
    // last picture would pass that test.
    image->SetTexture(nullptr);
  }
  auto& images = AsyncImageDownload::Instance();
  const GameAssetInfoPtr picture = GameAsset;
  const unsigned generation = generation_;
  std::weak_ptr<eng::Component> self = weak_from_this();
  // Builds the arrival callback. The downloaded texture serves only as the signal to go on; what
  // the cell shows is set by ShowWhenSet.
  auto whenReady = [self, generation, picture](bool finished) {
    return [self, generation, picture, finished](std::shared_ptr<eng::Texture> texture) {
      auto live = self.lock();
      if (!live || live->IsDestroyed() || !texture) return;
      auto* cell = static_cast<HomeItemView*>(live.get());
      if (cell->generation_ != generation) return;  // the cell shows another picture now
      cell->progressStep_ = CoroMgr::Instance().StartCoro(cell->ShowWhenSet(finished, picture, generation));
    };
  };
  const bool finished = DataManager::Instance().HasGetFinishReward(picture->metaId);
  Show(questionView.Get(), !finished);
  // Keeps the valid handles so that StopLoads can stop them.
  auto keep = [this](eng::StepHandle h) {
    if (h.IsValid()) imageSteps_.push_back(h);
  };
  if (finished) {
    keep(images.SetAsyncTexture(picture->iconURL, "Main/Texture/DisplayModel/" + FileName(picture->iconURL),
                                whenReady(true), false));
  } else {
    // Fetched with no callback: while the picture is unfinished, only the preview's arrival lights
    // the cell.
    keep(images.SetAsyncTexture(picture->iconURL, "Main/Texture/DisplayModel/" + FileName(picture->iconURL), {},
                                false));
    keep(images.SetAsyncTexture(picture->previewURL, "Main/Texture/Preview/" + FileName(picture->previewURL),
                                whenReady(false), false));
  }
  // Bitmap pictures also need their full image to play. It is requested here under the same path
  // that LoadingView uses, and the cell does not show it.
  if (picture->MapType() == MapType::image) {
    keep(images.SetAsyncTexture(picture->imageURL, "Main/Texture/AssetIcon/" + FileName(picture->imageURL), {},
                                false));
  }
}

eng::Step HomeItemView::ShowWhenSet(bool finished, GameAssetInfoPtr picture, unsigned generation) {
  eng::Ref<eng::RawImage> target = finished ? icon : preview;
  std::weak_ptr<eng::Component> self = weak_from_this();
  auto set = [target, self, generation](std::shared_ptr<eng::Texture> texture) {
    auto live = self.lock();
    if (!live || live->IsDestroyed() || static_cast<HomeItemView*>(live.get())->generation_ != generation) return;
    if (eng::RawImage* image = target.Get()) image->SetTexture(std::move(texture));
  };
  // Named, not temporaries in the co_await: g++ 12 may destroy those twice.
  const GameAssetRecord::TextureTarget dest{set};
  eng::Step load = finished ? GameAssetRecord::AsyncSetProgressAssetIcon(dest, picture, nullptr)
                            : GameAssetRecord::AsyncSetPreviewAssetIcon(dest, picture, nullptr);
  co_await load;
  // The cell may have been given another picture during the load.
  if (generation_ != generation) co_return;
  eng::RawImage* image = target.Get();
  // With no texture the image stays hidden and isIconReady false, so taps on the cell start
  // nothing.
  if (!image || !image->GetTexture()) co_return;
  if (!finished) {
    // The preview is fitted once its texture is set and before it is enabled, so it is not seen in
    // the wrong shape.
    if (auto* fitter = image->Object().GetComponent<RawImageAspectFitter>()) fitter->AdjustAspect();
  }
  image->SetEnabled(true);
  isIconReady = true;
  progressStep_ = {};
  if (startWhenReady_) {
    // Cleared before the start, so one reward starts the picture once.
    startWhenReady_ = false;
    HandleClick();
  }
}

void HomeItemView::PlayNewItem() {
  if (!GameAsset) return;
  // The picture is the same but its finished state may have changed; LoadIcon asks for it again
  // and picks icon or preview and the question mark to match.
  StopLoads();
  isIconReady = false;
  LoadIcon();
  UpdateBadges();
}

void HomeItemView::onItemClick() {
  if (!GameAsset) return;
  if (!DataManager::Instance().IsGamePlayNeedAd(GameAsset->type, GameAsset->metaId)) {
    HandleClick();
    return;
  }
  eng::SceneObject* dialog = WindowManagerV2::ShowPopUpView(kUnlockDialog, {GameAsset, false});
  auto* unlock = dialog ? dialog->GetComponent<UnlockDialog>() : nullptr;
  if (!unlock) return;
  std::weak_ptr<eng::Component> self = weak_from_this();
  unlock->successCallback = [self] {
    if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<HomeItemView*>(live.get())->OnFinishAdRewarded();
  };
}

void HomeItemView::HandleClick() {
  if (!isIconReady || !GameAsset) return;
  LoadingView::GotoGame(GameAsset);
}

void HomeItemView::OnFinishAdRewarded() {
  if (!GameAsset) return;
  // Recorded before UpdateBadges, which asks DataManager again whether the advert is still needed.
  DataManager::Instance().AdUnlockGamePlay(GameAsset->metaId);
  UpdateBadges();
  if (isIconReady) HandleClick();
  else startWhenReady_ = true;
}
