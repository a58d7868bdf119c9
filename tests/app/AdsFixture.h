#pragma once
// Advert tests: the interface test world (fake clock, store, window manager,
// pointers) with the scriptable advert SDK, the native logger's fake, a sink
// that keeps every analytics event as "name{key:value,...}", a fresh
// controller whose draws come from a list (counted), and the launch records
// and switches that let every gate pass (installed ten days ago, launched an
// hour ago, last advert a minute ago).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdsPlayController.h"
#include "app/ads/InterstitialAdHelper.h"
#include "app/ads/RewardedAdHelper.h"
#include "app/analytics/MZoLogger.h"
#include "core/analytics/EventLogger.h"
#include "core/config/Global.h"
#include "core/debug/DebugOptions.h"
#include "engine/base/MainThread.h"
#include "engine/services/AdMediationFake.h"
#include "engine/services/NativeLoggerFake.h"
#include "gameplay/data/DataManager.h"
#include "sdk/ports/ISetupMode.h"
#include "tests/ui/ViewFixture.h"

namespace ads_test {

constexpr const char* kInter = "local_interstitial";
constexpr const char* kReward = "local_rewarded";
constexpr const char* kBanner = "local_banner";

class EventJournal : public IEventLogger {
 public:
  explicit EventJournal(std::vector<std::string>* out) : out_(out) {}
  void LogEvent(const std::string& e, const EventText& k, const EventText& v) override {
    out_->push_back(e + (k ? "{" + *k + ":" + v.value_or("") + "}" : ""));
  }
  void LogEvent(const std::string& e, const EventParams* dict) override {
    std::string text = e;
    if (dict && !dict->empty()) {
      text += "{";
      for (size_t i = 0; i < dict->size(); ++i) text += (i ? "," : "") + (*dict)[i].first + ":" + (*dict)[i].second;
      text += "}";
    }
    out_->push_back(text);
  }
  void calEvent(const std::string& e, const EventText&, const EventText&, int) override { out_->push_back("cal " + e); }
  void calEvent(const std::string& e, const EventParams*, int) override { out_->push_back("cal " + e); }

 private:
  std::vector<std::string>* out_;
};

class SetupModeFake : public ISetupMode {
 public:
  bool InDebugMode() override { return debug; }
  bool debug = false;
};

class AdsTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    eng::MainThread::Drain();
    MainThreadDispatcher::Instance();
    eng::AdMediation::SetService(sdk);
    eng::NativeLogger::SetService(logger);
    EventLogger::Instance().AddEventLogger(std::make_shared<EventJournal>(&events));
    eng::ServiceRegistry::Register<ISetupMode>(&mode);
    InterstitialAdHelper::SetUnitIdSource([] { return std::string(kInter); });
    RewardedAdHelper::SetUnitIdSource([] { return std::string(kReward); });
    DebugOptions::Current().SetSkipAdBoolean(false);
    Global::SetRemoteConfig(ZovClient::ZovSwitcherConfig{});
    Global::SetBottomBannerAdUnitId(kBanner);
    WriteLaunchRecords();
    MZoLogger::Instance().InitPublicParams();
    controller = std::make_unique<AdsPlayController>();
    controller->SetRandom([this] {
      ++draws;
      if (script.empty()) return 0.0;
      double d = script.front();
      script.pop_front();
      return d;
    });
    controller->lastPlayTime = eng::Clock::Get().UtcSeconds() - 60;
    eng::ServiceRegistry::Register<IAdsPlayController>(controller.get());
  }
  void TearDown() override {
    eng::ServiceRegistry::Reset();
    controller.reset();
    eng::MainThread::Drain();
    eng::AdMediation::SetService(nullptr);
    eng::NativeLogger::SetService(nullptr);
    InterstitialAdHelper::SetUnitIdSource(nullptr);
    RewardedAdHelper::SetUnitIdSource(nullptr);
    Global::SetBottomBannerAdUnitId("");
    ViewTest::TearDown();
  }

  // Installed ten days ago, launched an hour ago, by the clock as it reads now.
  static void WriteLaunchRecords() {
    const auto now = static_cast<long long>(eng::Clock::Get().UtcSeconds());
    eng::KeyValueStore::Get().SetString(DataManager::kFistLaunchTime, std::to_string(now - 10 * 86400LL));
    eng::KeyValueStore::Get().SetFloat(DataManager::kLastLaunchTime, static_cast<float>(now - 3600));
  }
  static ZovClient::ZovSwitcherConfig& Switches() { return Global::RemoteConfig(); }
  // Init, both adverts loaded and ready.
  void InitReady() {
    controller->Init();
    sdk->SetReady(eng::AdKind::Interstitial, kInter, true);
    sdk->SetReady(eng::AdKind::Rewarded, kReward, true);
    Frames(1);
    events.clear();
  }
  // Delivers the notices raised so far (and the queued not-play notices).
  static void Deliver() { Frames(1); }

  // The logger's should-show events as "result|load_result|from".
  std::vector<std::string> ShouldShow() const {
    std::vector<std::string> out;
    for (const auto& e : logger->Events()) {
      if (e.name != "should_show_ads") continue;
      std::string line;
      int fields = 0;
      for (const auto& [key, value] : e.parameters) {
        if (key == "result" || key == "load_result" || key == "from") {
          line += (fields++ ? "|" : "") + std::get<std::string>(value);
        }
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> LoggerNames() const {
    std::vector<std::string> out;
    for (const auto& e : logger->Events()) out.push_back(e.name);
    return out;
  }
  bool Logged(const std::string& event) const {
    for (const auto& e : events) {
      if (e == event) return true;
    }
    return false;
  }


 public:
  std::shared_ptr<eng::AdMediationFake> sdk = std::make_shared<eng::AdMediationFake>();
  std::shared_ptr<eng::NativeLoggerFake> logger = std::make_shared<eng::NativeLoggerFake>();
  SetupModeFake mode;
  std::vector<std::string> events;
  std::unique_ptr<AdsPlayController> controller;
  std::deque<double> script;
  int draws = 0;
};

}  // namespace ads_test
