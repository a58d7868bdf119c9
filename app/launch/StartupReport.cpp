/*
 * Waits until a start has reached home, reports it, and may capture it and quit. Watch starts
 * WatchSteps, which polls HomeShown, keeps the frame number in g_frame and prints the line; with
 * an output file it hands over to Capture, otherwise the quit option decides. Both steps run on
 * CoroMgr and not on the launch screen, whose removal they wait for.
 */
#include "app/launch/StartupReport.h"

#include <cstdio>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/StartupTimeline.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiLayoutDump.h"

#include "app/launch/Splash.h"
#include "core/config/Global.h"
#include "core/singleton/CoroMgr.h"
#include "engine/base/Clock.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "ui/window/WindowManagerV2.h"

namespace {

int64_t g_frame = -1;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("StartupReport");
  return log;
}

// The frame home shows in, once its first moves had a few frames.
eng::Step Capture(std::string screenshot, std::string layoutDump) {
  for (int i = 0; i < StartupReport::kCaptureFrames; ++i) co_await eng::NextFrame();
  co_await eng::EndOfFrame();
  int code = 0;
  std::string why;
  // A failed dump does not skip the screenshot: both are tried, and either failure can set the
  // exit code to 1.
  if (!layoutDump.empty() && !eng::WriteLayoutDump(layoutDump, &why)) {
    std::fprintf(stderr, "pixolet: --layout-dump: %s\n", why.c_str());
    code = 1;
  }
  if (!screenshot.empty() && !eng::RequestScreenshot(screenshot, &why)) {
    // A backend that draws no pixels has no picture to give, so this case is only logged and
    // leaves the exit code as it was.
    if (eng::RenderSystem::Get().Backend().DrawsPixels()) {
      std::fprintf(stderr, "pixolet: the screenshot %s could not be written: %s\n", screenshot.c_str(), why.c_str());
      code = 1;
    } else {
      Log()->info("no screenshot: the renderer draws no pixels");
    }
  }
  std::fflush(stderr);
  eng::Runtime::Get().RequestQuit(code);
}

// The strings are taken by value because the step goes on after Watch has returned, when
// references to its arguments could dangle.
eng::Step WatchSteps(std::string screenshot, std::string layoutDump) {
  co_await eng::WaitUntil([] { return StartupReport::HomeShown() == Global::MainMenuViewName(); });
  g_frame = eng::Clock::Get().FrameCount();
  eng::StartupTimeline::Mark("home");
  Log()->info("startup home at {:.1f} ms (frame {}): {}", eng::StartupTimeline::MillisecondsSinceStart(), g_frame,
              eng::StartupTimeline::Describe());
  std::printf("startup home=%s frame=%lld\n", Global::MainMenuViewName().c_str(), static_cast<long long>(g_frame));
  // Output to a pipe is usually held back in a buffer; flushing lets a waiting reader see the line
  // now.
  std::fflush(stdout);
  if (!screenshot.empty() || !layoutDump.empty()) {
    // The quit option is not looked at here: Capture needs more frames and asks to quit itself.
    CoroMgr::Instance().StartCoro(Capture(screenshot, layoutDump));
  } else if (eng::LaunchOptions::Get().Has(StartupReport::kQuitOption)) {
    eng::Runtime::Get().RequestQuit(0);
  }
}

}  // namespace

void StartupReport::DefineOptions() {
  eng::LaunchOptions::Get().Define(kQuitOption, "", "a plain start quits as soon as home is shown");
}

void StartupReport::Watch(const std::string& screenshot, const std::string& layoutDump) {
  g_frame = -1;
  CoroMgr::Instance().StartCoro(WatchSteps(screenshot, layoutDump));
}

std::string StartupReport::HomeShown() {
  if (const Splash* splash = eng::World::Get().FindComponentOfType<Splash>(); splash && !splash->IsDestroyed()) {
    return "";
  }
  const WindowViewInfoPtr top = WindowManagerV2::GetTopView(WindowManagerV2::NormalWindowDistance);
  // An entry whose view object is gone counts as no view, so the watch goes on.
  return top && top->View.Get() ? top->Name : "";
}

int64_t StartupReport::Frame() { return g_frame; }
