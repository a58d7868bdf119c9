// The null services of the gameplay ports: what the board and the play loop get
// while nothing above them is registered.
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "gameplay/ports/IPlayCamera.h"
#include "gameplay/ports/NullPlayAnalytics.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/ports/IPopUpViews.h"

namespace {

// Installs nothing for adverts yet keeps the callers' flow going: continuations are still run, so
// code that waits for an advert to end is not left hanging.
class NullAdsPlayController : public IAdsPlayController {
 public:
  // The place is logged as its number because the enum has no text form here. An empty handler is
  // skipped.
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) override {
    static eng::Logger log = eng::GetLogger("AdsPlayController");
    log->info("interstitial at place {} not shown (no advert controller)", static_cast<int>(place));
    // A declined advert still completes, on the next frame.
    if (completeHandler) eng::MainThread::Post(std::move(completeHandler));
  }
  // Grants the reward: startAction runs inside the call, while finishAction and then
  // completeHandler run later from the main-thread queue. The unnamed third action is never
  // called, as this service has no outcome but success.
  void StartPlayRewarded(REWARDED_PLACE place, Action completeHandler, Action, Action startAction,
                         Action finishAction) override {
    static eng::Logger log = eng::GetLogger("AdsPlayController");
    log->info("rewarded at place {} granted without an advert (no advert controller)", static_cast<int>(place));
    if (startAction) startAction();
    // Both handlers are moved into the posted lambda, which therefore owns them after this call
    // has returned. Either may be empty.
    eng::MainThread::Post([complete = std::move(completeHandler), finish = std::move(finishAction)] {
      if (finish) finish();
      if (complete) complete();
    });
  }
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  // No banner ever loads, so the listener is not kept; 0 is a dummy id that the unsubscribe below
  // ignores.
  int SubscribeBannerLoaded(Action) override { return 0; }
  void UnsubscribeBannerLoaded(int) override {}
};

class NullBoardAnalytics : public IBoardAnalytics {
 public:
  void Level1SetColorN(const std::string&, int, float) override {}
  void LevelProgress(const std::string&, const std::string&, const std::string&, const std::string&, float) override {}
};

class NullPlayViews : public IPlayViews {
 public:
  // Consistent with OpenView, which opens nothing: a view is reported closed even right after a
  // request to open it.
  bool IsViewOpen(const std::string&, int) override { return false; }
  void OpenView(const std::string& viewName, const std::vector<std::any>&) override {
    static eng::Logger log = eng::GetLogger("PlayViews");
    log->info("no views: {} not opened", viewName);
  }
  void ShowAdMask(std::function<void()>) override {}
  void HideAdMask() override {}
  // Without a palette on screen there is no point to aim at; callers must handle the empty
  // optional, here and for the category.
  std::optional<glm::vec2> SelectedColorTogglePoint() override { return std::nullopt; }
  std::optional<std::string> SelectedCategory() override { return std::nullopt; }
};

class NullPopUpViews : public IPopUpViews {
 public:
  void ShowPopUpView(const std::string& viewName, const std::vector<std::any>&) override {
    static eng::Logger log = eng::GetLogger("PlayViews");
    log->info("no views: pop-up {} not shown", viewName);
  }
};

// No camera to move: every zoom is over at once, so play goes on.
class NullPlayCamera : public IPlayCamera {
 public:
  void CamInit(float, const glm::vec3&, const glm::vec3&, float) override {}
  // The action runs before this call returns, not on a later frame, so a caller must have its own
  // state ready before it asks for the zoom.
  void FadeOutCamera(const glm::vec3&, const glm::vec3&, std::function<void()> action, const glm::vec3&, bool,
                     float) override {
    if (action) action();
  }
  void KillAllTween() override {}
  glm::vec3 CustomOffset() const override { return glm::vec3(0.0f); }
  void SetCheck(bool) override {}
};

}  // namespace

// Each Get keeps its service in a function-local static: it is built on the first call, shared by
// later callers and must not be deleted by them. The definitions carry no template<> because they
// are members of specialisations that are already declared.
IAdsPlayController& eng::NullService<IAdsPlayController>::Get() {
  static NullAdsPlayController service;
  return service;
}
IBoardAnalytics& eng::NullService<IBoardAnalytics>::Get() {
  static NullBoardAnalytics service;
  return service;
}
IPlayCamera& eng::NullService<IPlayCamera>::Get() {
  static NullPlayCamera service;
  return service;
}
IPlayAnalytics& eng::NullService<IPlayAnalytics>::Get() {
  static NullPlayAnalytics service;
  return service;
}
IPlayViews& eng::NullService<IPlayViews>::Get() {
  static NullPlayViews service;
  return service;
}
IPopUpViews& eng::NullService<IPopUpViews>::Get() {
  static NullPopUpViews service;
  return service;
}
