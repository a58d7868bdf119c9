#pragma once
// The event library's test world: the loopback back end as the collector, the
// event device-info class scripted on the fake bridge, a fresh tracker,
// back-off and event settings; helpers to read what the collector accepted.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/BackgroundWriter.h"
#include "engine/base/Clock.h"
#include "engine/scene/World.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/ZovEventDeviceCommonInfoFetcher.h"
#include "sdk/events/ZovEventNetworkManager.h"
#include "sdk/events/ZovEventTracker.h"
#include "sdk/events/ZovEventsSendingFailRetryController.h"
#include "sdk/events/ZovEventsSendingScheduler.h"
#include "tests/sdk/BackendFixture.h"

class EventTest : public BackendTest {
 protected:
  static constexpr const char* kEventBridge = ZovEventSystem::ZovEventDeviceCommonInfoFetcher::androidDeviceInfoBridgeClassName;
  static constexpr const char* kLiquidate = "/in-app-liquidate";
  static constexpr const char* kBehavior = "/in-app-behavior";
  static constexpr const char* kAd = "/in-app-ad";

  void SetUp() override {
    BackendTest::SetUp();
    bridge_->SetText(kEventBridge, "CountryCode", "FR");
    bridge_->SetText(kEventBridge, "DeviceId", "ev3ntd3v1c30001");
    bridge_->SetText(kEventBridge, "DeviceModel", "Bench Rig");
    bridge_->SetText(kEventBridge, "OSTypeVersion", "Linux 6.1");
    ZovEventSystem::EventSettings::Reset();
    auto& settings = ZovEventSystem::EventSettings::Current();
    settings.developmentHost = backend_->BaseUrl();
    settings.productionHost = backend_->BaseUrl();
    FreshProcess();
  }
  void TearDown() override {
    ZovEventSystem::ZovEventTracker::Reset();
    ZovEventSystem::ZovEventNetworkManager::Instance().AbortAll();
    ZovEventSystem::EventSettings::Reset();
    BackendTest::TearDown();
  }
  // The library as a fresh process finds it.
  static void FreshProcess() {
    ZovEventSystem::ZovEventTracker::Reset();
    ZovEventSystem::ZovEventsSendingFailRetryController::Reset();
    ZovEventSystem::ZovEventDeviceCommonInfoFetcher::Reset();
  }
  // A restart on the same store, then the tracker initialised as the shell does.
  void RelaunchEvents() {
    ZovEventSystem::ZovEventTracker::Reset();
    Relaunch();
    FreshProcess();
  }
  static ZovEventSystem::ZovEventTracker& Tracker() { return ZovEventSystem::ZovEventTracker::Instance(); }
  static void Init() { Tracker().InitZovEvent("Android_Pixolet", "A"); }

  // One frame as a fake-clock run has it: the writer and the transfers settle first.
  static void Frame() {
    eng::BackgroundWriter::Shared().WaitIdle();
    eng::HttpTransport::Get().WaitIdle(3.0);
    eng::Runtime::Get().RunFrame();
  }
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Frames for that many seconds of the fake clock.
  static void RunSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i <= frames; ++i) Frame();
  }
  // The store file as a killed process leaves it, once the writer is done.
  std::unique_ptr<eng::KeyValueStore> Committed() const {
    eng::BackgroundWriter::Shared().WaitIdle();
    return OnDisk();
  }

  std::vector<eng::json::Json> Batches(const std::string& route) const {
    std::vector<eng::json::Json> out;
    for (const auto& b : backend_->EventBatches()) {
      if (b.route == route) out.push_back(eng::json::Json::parse(b.plain));
    }
    return out;
  }
  // The event names of each accepted batch on the route.
  std::vector<std::vector<std::string>> Names(const std::string& route) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& batch : Batches(route)) {
      std::vector<std::string> names;
      for (const auto& event : batch["events"]) names.push_back(event.value("event_name", ""));
      out.push_back(names);
    }
    return out;
  }
  // The same, in sorted order: batches posted in one frame may be answered in either order.
  std::vector<std::vector<std::string>> SortedNames(const std::string& route) const {
    auto names = Names(route);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Posts the collector saw on the route, accepted or not.
  int Posts(const std::string& route) const {
    int count = 0;
    for (const auto& seen : Requests()) count += seen.path == "/v2" + route ? 1 : 0;
    return count;
  }
};
