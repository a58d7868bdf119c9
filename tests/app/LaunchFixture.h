#pragma once
// Launch tests: the analytics test world with a journal of every analytics
// event, the native logger's and the notifications' fakes, and the real launch
// screen from its built-in template under a "UICanvas". A launch runs frame by
// frame on the fake clock against a script of outside notices (login result,
// attribution, the main pack's "FinishAppLoading"), each at game seconds after
// the launch screen started; the pool preload and the home entry are stand-ins
// that take the time a test gives them (no time, and half a second).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/MZoLogger.h"
#include "app/attribution/AttributionManager.h"
#include "app/launch/FirstScene.h"
#include "app/launch/GameManager.h"
#include "app/launch/Splash.h"
#include "core/analytics/EventLogger.h"
#include "core/config/AssetHotDefine.h"
#include "core/config/EventsDefine.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/BoundedFile.h"
#include "engine/scene/Templates.h"
#include "engine/services/LocalNotificationsFake.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "sdk/launch/ZovAppLaunchControl.h"
#include "tests/app/AdsFixture.h"
#include "tests/app/AnalyticsFixture.h"

namespace launch_test {

struct Notice {
  double at;  // game seconds after the launch screen started
  std::function<void()> send;
};

inline Notice LoginOk(double at) {
  return {at, [] { ZovLaunch::ZovAppLaunchControl::Instance().loginSucceed(); }};
}
inline Notice LoginFails(double at, std::string message) {
  return {at, [message] { ZovLaunch::ZovAppLaunchControl::Instance().loginFailed(message); }};
}
inline Notice Attribution(double at, std::string conversion = R"({"af_status":"Organic"})") {
  return {at, [conversion] { AttributionManager::Instance().onConversionDataSuccess(conversion); }};
}
inline Notice PackLoaded(double at) {
  return {at, [] { eng::MessageBus::Get().Send(EventsDefine::FinishAppLoading); }};
}

class LaunchTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    eng::BuiltinResources::SetRoot(std::string(PIXOLET_SOURCE_DIR) + "/content/builtin");
    eng::LocalNotifications::SetService(notes);
    FirstScene::RegisterComponents();
  }
  void TearDown() override {
    Splash::SetServices({});
    eng::LocalNotifications::SetService(nullptr);
    eng::BuiltinResources::SetRoot("");
    AnalyticsTest::TearDown();
  }

  // A process start: what a new run has (sinks, logger events, dispatcher), then the launch screen.
  Splash* StartLaunch() {
    events.clear();
    logger->Clear();
    notes->Forget();
    homeAt = -1;
    EventLogger::Instance().AddEventLogger(std::make_shared<ads_test::EventJournal>(&events));
    MZoLogger::Instance().Init();
    MainThreadDispatcher::Instance();
    Splash::Services services;
    services.startSetup = [this] { ++setups; };
    services.preloadPools = [this]() -> eng::Step { return Wait(preloadSeconds); };
    services.enterHome = [this]() -> eng::Step { return EnterHome(); };
    Splash::SetServices(services);
    auto* canvas = eng::SceneObject::Create(GameManager::kCanvasName);
    canvas->AddComponent<eng::Canvas>();
    std::string text, why;
    EXPECT_TRUE(eng::ReadBoundedFile(eng::BuiltinResources::FindFile(GameManager::kSplashTemplate),
                                     eng::FileCaps::kDocument, text, &why))
        << why;
    eng::SceneObject* object = eng::Templates::InstantiateFromText(text, canvas);
    EXPECT_TRUE(object);
    Splash* splash = object ? object->GetComponent<Splash>() : nullptr;
    EXPECT_TRUE(splash);
    Frames(1);  // the launch screen starts
    return splash;
  }

  // Runs until `until` seconds after the launch screen started, sending each notice on time.
  void Run(eng::Ref<Splash> splash, std::vector<Notice> script, double until) {
    const double start = startTime = splash ? splash->splashStartTime : eng::Clock::Get().Time();
    auto now = [start] { return eng::Clock::Get().Time() - start + 1e-9; };
    while (now() < until) {
      for (auto& notice : script) {
        if (notice.send && now() >= notice.at) {
          auto send = std::move(notice.send);
          notice.send = nullptr;
          send();
        }
      }
      if (const Splash* live = splash.Get(); live && live->EnteredAt() >= 0) entryAt = live->EnteredAt() - start;
      Frames(1);
      if (const Splash* live = splash.Get(); live && live->EnteredAt() >= 0) entryAt = live->EnteredAt() - start;
    }
  }
  // A launch to its end: started, scripted, and run on to `until`.
  double Launch(std::vector<Notice> script, double until = 12.0) {
    entryAt = -1;
    Run(eng::Ref<Splash>(StartLaunch()), std::move(script), until);
    return entryAt;
  }
  // A new process on the same data folder.
  void NextRun() {
    Restart();
    MainThreadDispatcher::ClearQueues();
  }

  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += (e == name || e.rfind(name + "{", 0) == 0) ? 1 : 0;
    return n;
  }
  std::vector<std::string> LoggerNames() const {
    std::vector<std::string> names;
    for (const auto& e : logger->Events()) names.push_back(e.name);
    return names;
  }

  eng::Step Wait(double seconds) {
    if (seconds > 0) co_await eng::WaitSeconds(seconds);
  }
  // Home takes its time to open (the real one settles for half a second).
  eng::Step EnterHome() {
    homeAt = eng::Clock::Get().Time() - startTime;
    co_await eng::WaitSeconds(homeSeconds);
  }

  std::vector<std::string> events;
  std::shared_ptr<eng::LocalNotificationsFake> notes = std::make_shared<eng::LocalNotificationsFake>();
  double preloadSeconds = 0;
  double homeSeconds = 0.5;
  int setups = 0;
  double startTime = 0;
  double entryAt = -1;
  double homeAt = -1;
};

}  // namespace launch_test
