/*
 * Opens one named view without the normal start flow and, when an output is requested, records it
 * and quits. Begin stores the options in a shared state, installs the interface systems and starts
 * a coroutine that does the rest over many frames. That coroutine waits for the content pack,
 * opens the view either as a full screen or as a pop-up over a sample, lets it come to rest,
 * optionally raises an advert, and writes the layout dump before the screenshot. Each wait after
 * the pack has a deadline, so a view that never settles is still captured.
 */
#include "app/dev/ShowViewDriver.h"

#include <cstdio>

#include "app/ads/RewardedAdHelper.h"
#include "app/dev/PlayDriver.h"
#include "app/launch/DesignResolution.h"
#include "app/launch/GameManager.h"
#include "core/singleton/CoroMgr.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/scene/World.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/data/DataManager.h"
#include "ui/home/HomeItemView.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLayoutDump.h"
#include "engine/ui/UiSystem.h"
#include "ui/window/WindowManagerV2.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ShowView");
  return log;
}

// The options of this run, held in a static because the coroutine reads them long after Begin has
// returned.
struct Run {
  std::string view;
  std::string param;
  bool hasParam = false;
  std::string screenshot;
  std::string layoutDump;
  bool advert = false;
};

Run& State() {
  static Run run;
  return run;
}

// Success goes to stdout and failure to stderr. Both are flushed before the quit is requested; the
// caller must still return, as the request does not end its coroutine.
void Quit(int code, const std::string& message) {
  if (!message.empty()) std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  eng::Runtime::Get().RequestQuit(code);
}

// The launcher's design resolution for the screen's shape.
glm::vec2 DesignResolutionFor(glm::ivec2 screen) { return DesignResolution::ForScreen(screen.x, screen.y).size; }

// Every picture cell under the view shows its image, and no tween runs.
bool Settled(eng::SceneObject* view) {
  if (eng::TweenEngine::Get().ActiveTweens() > 0 || eng::TweenEngine::Get().ActiveSequences() > 0) return false;
  // With no view to search, the absence of tweens is enough.
  if (!view) return true;
  bool ready = true;
  std::function<void(eng::SceneObject&)> walk = [&](eng::SceneObject& o) {
    // An inactive object is skipped with its whole subtree, so hidden cells cannot hold up the
    // capture. Once one unfinished cell is found, the remaining calls return at once.
    if (!ready || !o.ActiveInHierarchy()) return;
    // A cell without a picture assigned has nothing to load and does not count.
    if (auto* cell = o.GetComponent<HomeItemView>(); cell && cell->GameAsset && !cell->isIconReady) ready = false;
    for (eng::Transform* child : o.GetTransform().Children()) walk(child->Object());
  };
  walk(*view);
  return ready;
}

// A rewarded advert through the controller, as a screen asks for one; in a
// window the stand-in's card comes up over everything.
eng::Step AdvertOver() {
  auto& ads = eng::ServiceRegistry::Get<IAdsPlayController>();
  // One deadline in game time serves both waits below, so time spent waiting for a fill shortens
  // the wait for the card.
  const double by = eng::Clock::Get().Time() + ShowViewDriver::kAdvertWaitSeconds;
  // A request before the first fill would only bring the not-available pop-up.
  co_await eng::WaitUntil([by] { return RewardedAdHelper::Instance().IsReady() || eng::Clock::Get().Time() > by; });
  ads.StartPlayRewarded(REWARDED_PLACE::DoubleReward, [] { Log()->info("show-view: the advert's reward"); });
  const bool window = eng::RenderSystem::Get().Backend().DrawsPixels();
  // Ends when the card exists, when no advert is on screen, or at the deadline. A renderer that
  // draws no pixels does not wait for a card at all.
  co_await eng::WaitUntil([&ads, window, by] {
    return !ads.AdvertOnScreen() || !window || eng::World::Get().Find("AdCard") || eng::Clock::Get().Time() > by;
  });
  if (!ads.AdvertOnScreen()) Log()->warn("show-view: no advert came up");
  // The card lays itself out on its first frames.
  co_await eng::NextFrame();
  co_await eng::NextFrame();
}

eng::Step ShowSteps() {
  const Run& run = State();
  co_await eng::WaitUntil([] { return GameManager::Instance().ManagersReady() || GameManager::Instance().Failed(); });
  if (GameManager::Instance().Failed()) {
    Quit(3, "pixolet: --show-view: the main content pack could not be prepared");
    co_return;
  }
  // Set before the first view opens, so that views are laid out for this screen's shape from the
  // start.
  WindowManagerV2::SetDesignResolution(DesignResolutionFor(eng::RenderSystem::Get().ScreenSize()));
  eng::Ref<eng::SceneObject> shown;
  if (ShowViewDriver::IsScreen(run.view)) {
    // A screen stands on the board scene, as in play; the catalogue is read first.
    PlayDriver::BuildScene();
    const double catalogueBy = eng::Clock::Get().UnscaledTime() + ShowViewDriver::kCatalogueWaitSeconds;
    co_await eng::WaitUntil([catalogueBy] {
      return DataManager::Instance().PendingDownloads() == 0 || eng::Clock::Get().UnscaledTime() > catalogueBy;
    });
    // Reached after the downloads finish or time out; local data is loaded only if they brought no
    // catalogue.
    if (!DataManager::Instance().HasCatalogue()) DataManager::Instance().LoadLocalConfigIfRemoteFailed(false);
    ViewParams params;
    // Presence is tracked apart from the text, so an explicitly empty --view-param still passes
    // one empty string, while leaving it out passes no parameters.
    if (run.hasParam) params.emplace_back(run.param);
    shown = WindowManagerV2::ShowView(run.view, params);
    if (!shown) {
      Quit(ShowViewDriver::kRefusedExitCode, "pixolet: --show-view " + run.view + " refused: it cannot be opened");
      co_return;
    }
  } else {
    // A pop-up needs something beneath it, so the sample opens first, without the parameter.
    if (!WindowManagerV2::ShowView(ShowViewDriver::kSampleView, {})) {
      Quit(ShowViewDriver::kRefusedExitCode, "pixolet: --show-view: the sample screen cannot be opened");
      co_return;
    }
    // When the sample itself was asked for, it is already open; shown then stays empty and
    // settling looks at tweens only.
    if (run.view != ShowViewDriver::kSampleView) {
      ViewParams params;
      if (run.hasParam) params.emplace_back(run.param);
      shown = WindowManagerV2::ShowPopUpView(run.view, params);
      if (!shown) {
        Quit(ShowViewDriver::kRefusedExitCode, "pixolet: --show-view " + run.view + " refused: it cannot be opened");
        co_return;
      }
    }
  }
  // Without an output the coroutine ends but the program does not, leaving the view open to use.
  // The advert step below is therefore reached only with an output.
  if (run.screenshot.empty() && run.layoutDump.empty()) co_return;
  // These frames give the new view time to begin its loads and moves; checked at once, it could
  // look settled before it had started.
  for (int i = 0; i < ShowViewDriver::kSettleFrames; ++i) co_await eng::NextFrame();
  const double deadline = eng::Clock::Get().UnscaledTime() + ShowViewDriver::kSettleSeconds;
  // Capturing shown by reference is sound because it lives in the coroutine's frame across the
  // wait.
  co_await eng::WaitUntil([&shown, deadline] {
    return Settled(shown.Get()) || eng::Clock::Get().UnscaledTime() > deadline;
  });
  if (!Settled(shown.Get())) Log()->warn("the view still loads images or moves after {} s", ShowViewDriver::kSettleSeconds);
  if (run.advert) {
    eng::Step step = AdvertOver();
    co_await step;
  }
  // Both outputs are taken after the frame's work is done, so they describe the same state.
  co_await eng::EndOfFrame();
  if (!run.layoutDump.empty()) {
    std::string why;
    // A failed dump ends the run with code 1 before any screenshot is requested.
    if (!eng::WriteLayoutDump(run.layoutDump, &why)) {
      Quit(1, "pixolet: --layout-dump: " + why);
      co_return;
    }
  }
  if (!run.screenshot.empty() && !eng::RequestScreenshot(run.screenshot)) {
    Log()->info("no screenshot: the renderer draws no pixels");
  }
  Quit(0, "show-view: " + run.view);
}

}  // namespace

void ShowViewDriver::DefineOptions() {
  auto& o = eng::LaunchOptions::Get();
  o.Define("--show-view", "NAME",
           "show a view (a screen such as MainMenuView on the board scene, else a pop-up over the UI kit "
           "sample), draw it (see --screenshot, --layout-dump), exit");
  o.Define("--view-param", "TEXT", "with --show-view: the view's parameter (a dialog's message)");
  o.Define("--layout-dump", "OUT.json",
           "with --show-view, or once a normal start reaches home: write every interface element's screen rect, "
           "colour, text");
  o.Define("--show-advert", "", "with --show-view: a rewarded advert over the view when the outputs are written");
}

// The match is exact and case-sensitive. A name not in the list is opened as a pop-up, so a new
// full screen has to be added there to get the board scene and the catalogue.
bool ShowViewDriver::IsScreen(const std::string& name) {
  for (const char* screen : kScreens) {
    if (name == screen) return true;
  }
  return false;
}

bool ShowViewDriver::Requested() { return eng::LaunchOptions::Get().Has("--show-view"); }

// Returns false, with nothing installed or started, when the view name is empty; error may be
// null. An unknown name passes here and is refused later by the coroutine through the exit code.
bool ShowViewDriver::Begin(std::string* error) {
  auto& o = eng::LaunchOptions::Get();
  Run& run = State();
  run.view = o.ValueOr("--show-view", "");
  if (run.view.empty()) {
    if (error) *error = "--show-view needs a view name";
    return false;
  }
  run.hasParam = o.Has("--view-param");
  run.param = o.ValueOr("--view-param", "");
  run.screenshot = o.ValueOr("--screenshot", "");
  run.layoutDump = o.ValueOr("--layout-dump", "");
  run.advert = o.Has("--show-advert");
  eng::UiSystem::Get().Install();
  eng::UiEventSystem::Get().Install();
  // Started last, so the options and the interface systems are in place before its first step.
  CoroMgr::Instance().StartCoro(ShowSteps());
  return true;
}
