/*
 * Shows a picture's preview and tells the caller when a rewarded advert has been earned. Opening
 * first requests the preview file, and its callback starts the coroutine that fills the two images
 * in turn. Closing stops both stages, and the callbacks hold the dialog weakly, so a late result
 * does nothing once it is gone. The opener has to set successCallback before the advert finishes,
 * or the dialog closes without telling anyone.
 */
#include "ui/home/UnlockDialog.h"

#include "core/image/AsyncImageDownload.h"
#include "core/singleton/CoroMgr.h"
#include "engine/scene/TemplateFields.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "ui/adapters/RawImageAspectFitter.h"

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a parameter
// of another type counts as no picture.
GameAssetInfoPtr ParamPicture(const std::any& param) {
  if (const auto* p = std::any_cast<GameAssetInfoPtr>(&param)) return *p;
  return nullptr;
}

void UnlockDialog::ReadFields(eng::TemplateFields& f) {
  f.NodeRef("ADLayout", ADLayout);
  f.ComponentRef("previewImage", previewImage);
  f.ComponentRef("previewImage2", previewImage2);
}

void UnlockDialog::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  GameAsset = param.empty() ? nullptr : ParamPicture(param[0]);
  if (auto* layout = ADLayout.Get()) layout->SetActive(true);
  // Both images stay off until ShowPreviews has a texture for them, and so remain off if loading
  // fails.
  for (eng::RawImage* image : {previewImage.Get(), previewImage2.Get()}) {
    if (image) image->SetEnabled(false);
  }
  if (!GameAsset) {
    ViewLog()->error("UnlockDialog opened without a picture");
    return;
  }
  const std::string& url = GameAsset->previewURL;
  std::weak_ptr<eng::Component> self = weak_from_this();
  // The cache name is the part after the last slash: "a/b/cat.png" gives "cat.png". With no slash,
  // npos + 1 wraps to 0 and the whole url is used.
  const eng::StepHandle h = AsyncImageDownload::Instance().SetAsyncTexture(
      url, "Main/Texture/Preview/" + url.substr(url.find_last_of('/') + 1),
      [self](std::shared_ptr<eng::Texture> texture) {
        auto live = self.lock();
        if (!live || live->IsDestroyed() || !texture) return;
        auto* dialog = static_cast<UnlockDialog*>(live.get());
        dialog->previewStep_ = CoroMgr::Instance().StartCoro(dialog->ShowPreviews());
      },
      false);
  if (h.IsValid()) imageSteps_.push_back(h);
}

eng::Step UnlockDialog::ShowPreviews() {
  for (eng::Ref<eng::RawImage> target : {previewImage, previewImage2}) {
    if (!target) continue;
    auto set = [target](std::shared_ptr<eng::Texture> texture) {
      if (eng::RawImage* image = target.Get()) image->SetTexture(std::move(texture));
    };
    // Named, not temporaries in the co_await: g++ 12 may destroy those twice.
    const GameAssetRecord::TextureTarget dest{set};
    eng::Step load = GameAssetRecord::AsyncSetPreviewAssetIcon(dest, GameAsset, nullptr);
    co_await load;
    // Looked up again because the image may have been destroyed during the wait.
    eng::RawImage* image = target.Get();
    if (!image || !image->GetTexture()) continue;
    // The aspect is fitted before the image is enabled, so it does not appear in the wrong
    // proportions.
    if (auto* fitter = image->Object().GetComponent<RawImageAspectFitter>()) fitter->AdjustAspect();
    image->SetEnabled(true);
  }
  previewStep_ = {};
}

void UnlockDialog::StopLoads() {
  for (const eng::StepHandle& h : imageSteps_) eng::StepScheduler::Get().Stop(h);
  imageSteps_.clear();
  if (previewStep_.IsValid()) CoroMgr::Instance().StopCoro(previewStep_);
  previewStep_ = {};
}

void UnlockDialog::ViewWillClose() {
  StopLoads();
  WindowViewController::ViewWillClose();
}

void UnlockDialog::onAdUnlockClick() {
  std::weak_ptr<eng::Component> self = weak_from_this();
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(REWARDED_PLACE::UnlockPicture, [self] {
    auto live = self.lock();
    if (!live || live->IsDestroyed()) return;
    auto* dialog = static_cast<UnlockDialog*>(live.get());
    // Moved out before Close, so it runs at most once and does not depend on what closing does to
    // the dialog.
    auto success = std::move(dialog->successCallback);
    dialog->successCallback = nullptr;
    dialog->Close();
    if (success) success();
  });
}

bool UnlockDialog::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "onAdUnlockClick") {
    onAdUnlockClick();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}
