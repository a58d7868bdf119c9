/*
 * Runs the SDK set-up against recording services and turns the captured log into a list a test can
 * compare. Each service class here notes a call through Journal and then passes it to its fake,
 * which still does the work and keeps the arguments. SetupTestOf installs them over a base
 * fixture, and JournalOf picks their lines and the set-up's own out of a capture. Analytics events
 * take a separate path, through EventNames into a vector the test owns. The services and run state
 * are global, so SetUp puts them in a known state and TearDown detaches them.
 */
#pragma once
// The SDK set-up's test world: every outside service the set-up calls is a
// fake that also writes each call to the log under "Journal", so one log
// capture holds the set-up's own step lines and the services' calls in the
// order they happened. The set-up values come from a settings file the test
// writes over the built-in asset.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/StatsEventLogger.h"
#include "app/setup/GameSetup.h"
#include "core/analytics/EventLogger.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/app/LaunchOptions.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/AppPaths.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/services/AdMediationFake.h"
#include "engine/services/AttributionSdkFake.h"
#include "engine/services/CrashReporterFake.h"
#include "engine/services/SocialSdkFake.h"
#include "engine/services/SocialSdkStandIn.h"
#include "engine/services/StatsSdkFake.h"
#include "engine/services/TrackingPromptFake.h"
#include "sdk/events/ZovEventTracker.h"
#include "sdk/launch/GameSetupConfig.h"

namespace setup_test {

// The logger's name and the info level must match the "[Journal] [info] " prefix that JournalOf
// looks for, and a log level above info would leave the journal empty. The text is passed as an
// argument, so braces in it are not read as a format.
inline void Journal(const std::string& call) {
  static eng::Logger log = eng::GetLogger("Journal");
  log->info("{}", call);
}

// The entry is written before the fake is called, so whatever the fake sets off in turn is listed
// after it. The same order holds in the other journal classes; a method not overridden leaves no
// entry.
class CrashJournal : public eng::CrashReporterFake {
 public:
  void SetDebug(bool debug) override {
    Journal(std::string("crash SetDebug ") + (debug ? "true" : "false"));
    CrashReporterFake::SetDebug(debug);
  }
  bool Init(const std::string& appId) override {
    // The word "refused" is chosen from the empty id alone, not from what the fake returns, and
    // the id itself is not written out.
    Journal(appId.empty() ? "crash Init refused" : "crash Init");
    return CrashReporterFake::Init(appId);
  }
  void EnableExceptionHandler() override {
    Journal("crash EnableExceptionHandler");
    CrashReporterFake::EnableExceptionHandler();
  }
};

class TrackingJournal : public eng::TrackingPromptFake {
 public:
  // The answer may be moved because this is its last use here. An entry made by the answer itself
  // would follow this one.
  void Request(Answer answer) override {
    Journal("tracking Request");
    TrackingPromptFake::Request(std::move(answer));
  }
};

class AdsJournal : public eng::AdMediationFake {
 public:
  // The key is left out of the entry; only the fake receives it.
  void SetSdkKey(const std::string& key) override {
    Journal("ads SetSdkKey");
    AdMediationFake::SetSdkKey(key);
  }
  void InitializeSdk() override {
    Journal("ads InitializeSdk");
    AdMediationFake::InitializeSdk();
  }
};

class SocialJournal : public eng::SocialSdkFake {
 public:
  void Init(const std::string& appId, const eng::SocialInitOptions& options, HideCallback onHide,
            InitCallback onInit) override {
    // Noted before the callbacks are handed over, so steps they trigger come later in the journal
    // even if the fake runs them at once.
    Journal("social Init");
    SocialSdkFake::Init(appId, options, std::move(onHide), std::move(onInit));
  }
};

// Volatile arguments (ids) are left out of the journal; the fake keeps them.
class AttributionJournal : public eng::AttributionSdkFake {
 public:
  std::string GetDeviceId() override {
    Journal("attribution GetDeviceId");
    return AttributionSdkFake::GetDeviceId();
  }
  void Init(const std::string& devKey, const std::string& iosAppId,
            std::weak_ptr<eng::AttributionConversionListener> listener) override {
    Journal("attribution Init");
    AttributionSdkFake::Init(devKey, iosAppId, std::move(listener));
  }
  void SetIsDebug(bool debug) override {
    Journal(std::string("attribution SetIsDebug ") + (debug ? "true" : "false"));
    AttributionSdkFake::SetIsDebug(debug);
  }
  void SetCustomerUserId(const std::string& userId) override {
    Journal("attribution SetCustomerUserId");
    AttributionSdkFake::SetCustomerUserId(userId);
  }
  void SetCollectIMEI(bool collect) override {
    Journal(std::string("attribution SetCollectIMEI ") + (collect ? "true" : "false"));
    AttributionSdkFake::SetCollectIMEI(collect);
  }
  void SetAndroidId(const std::string& androidId) override {
    Journal("attribution SetAndroidId");
    AttributionSdkFake::SetAndroidId(androidId);
  }
  // The object name is part of the entry, so a comparison of journals also checks which receiver
  // the set-up named.
  void GetConversionData(const std::string& objectName) override {
    Journal("attribution GetConversionData " + objectName);
    AttributionSdkFake::GetConversionData(objectName);
  }
  void Start() override {
    Journal("attribution Start");
    AttributionSdkFake::Start();
  }
};

class StatsJournal : public eng::StatsSdkFake {
 public:
  // The channel is written to the journal, the app key is not.
  void Start(const std::string& appKey, const std::string& channel) override {
    Journal("stats Start " + channel);
    StatsSdkFake::Start(appKey, channel);
  }
  void SetLogEnabled(bool enabled) override {
    Journal(std::string("stats SetLogEnabled ") + (enabled ? "true" : "false"));
    StatsSdkFake::SetLogEnabled(enabled);
  }
};

// Keeps every analytics event as "name" or "name{key:value,...}".
class EventNames : public IEventLogger {
 public:
  // The vector is borrowed: it must outlive this logger, which appends to it on every event.
  explicit EventNames(std::vector<std::string>* out) : out_(out) {}
  void LogEvent(const std::string& e, const EventText& k, const EventText& v) override {
    // A key gives "name{key:value}", and a key without a value gives "name{key:}"; with no key the
    // bare name is kept.
    out_->push_back(e + (k ? "{" + *k + ":" + v.value_or("") + "}" : ""));
  }
  // This form and both calEvent forms keep the name alone, so their parameters and numbers cannot
  // be checked through the list.
  void LogEvent(const std::string& e, const EventParams*) override { out_->push_back(e); }
  void calEvent(const std::string& e, const EventText&, const EventText&, int) override { out_->push_back(e); }
  void calEvent(const std::string& e, const EventParams*, int) override { out_->push_back(e); }

 private:
  std::vector<std::string>* out_;
};

// Base is the test world below: SdkTest, or BackendTest with a loopback back end.
template <class Base>
class SetupTestOf : public Base {
 protected:
  void SetUp() override {
    // The base goes first because dir_, used below for the content folder, belongs to it. Members
    // of a template base need this-> to be found.
    Base::SetUp();
    eng::BuiltinResources::SetRoot(std::string(PIXOLET_SOURCE_DIR) + "/content/builtin");
    eng::AppPaths::Set(eng::AppPaths::ContentDir(), this->dir_.string());
    // Work still queued for the main thread is cleared before the new services go in, so that it
    // cannot add calls to this test's journal.
    eng::MainThread::Drain();
    eng::CrashReporter::SetService(crash);
    eng::TrackingPrompt::SetService(tracking);
    eng::AdMediation::SetService(ads);
    eng::SocialSdk::SetService(social);
    eng::AttributionSdk::SetService(attribution);
    eng::StatsSdk::SetService(stats);
    StatsEventLogger::UseInternal(nullptr);
    ZovEventSystem::ZovEventTracker::Reset();
    // The set-up keeps its progress in static state; without the reset, a test would begin where
    // the previous one stopped.
    GameSetup::ResetRunState();
    Global::IsFirstLaunch = false;
  }
  void TearDown() override {
    GameSetup::ResetRunState();
    ZovEventSystem::ZovEventTracker::Reset();
    ZovLaunch::GameSetupConfig::UseSettingsFile("");
    eng::LaunchOptions::Get().Clear();
    StatsEventLogger::UseInternal(nullptr);
    eng::CrashReporter::SetService(nullptr);
    eng::TrackingPrompt::SetService(nullptr);
    eng::AdMediation::SetService(nullptr);
    eng::SocialSdk::SetService(nullptr);
    eng::AttributionSdk::SetService(nullptr);
    eng::StatsSdk::SetService(nullptr);
    eng::SocialSdkStandIn::RefuseEventsBeforeInit(false);
    Env::SetTestMode(false);
    Global::IsFirstLaunch = false;
    Global::SetBottomBannerAdUnitId("");
    // A level raised by one test would suppress the info lines that the next test's journal
    // consists of.
    eng::SetLogLevel(eng::LogLevel::Info);
    // The base is torn down last, after everything added on top of it has been detached.
    Base::TearDown();
  }

  // The set-up values of this JSON object over the built-in asset.
  void UseSettings(const std::string& json) {
    const auto file = this->dir_ / "sdk-settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete when it is
    // read next. A second call in the same test overwrites it.
    std::ofstream(file) << json;
    // A failed assertion leaves only this helper; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(ZovLaunch::GameSetupConfig::UseSettingsFile(file.string()));
  }

  // The set-up's step lines and the services' calls, in order ("app config" left out).
  static std::vector<std::string> JournalOf(const std::string& log) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find('\n', start);
      // A last line without a newline ends at the end of the text; start then moves past the size
      // and the loop stops.
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(start, end - start);
      start = end + 1;
      for (const char* prefix : {"[GameSetup] [info] ", "[Journal] [info] "}) {
        const std::string p = prefix;
        // The search at position 0 is a starts-with test, so a prefix in mid-line does not count.
        // "[Journal] [info] ads SetSdkKey" becomes "ads SetSdkKey", while lines of other loggers
        // or levels are dropped.
        if (line.rfind(p, 0) == 0 && line.find("app config : ") == std::string::npos) out.push_back(line.substr(p.size()));
      }
    }
    return out;
  }

  // The test framework builds a new fixture for each test, so these services start without
  // recorded calls. They are kept under their own types so that a test can question the fakes
  // directly.
  std::shared_ptr<CrashJournal> crash = std::make_shared<CrashJournal>();
  std::shared_ptr<TrackingJournal> tracking = std::make_shared<TrackingJournal>();
  std::shared_ptr<AdsJournal> ads = std::make_shared<AdsJournal>();
  std::shared_ptr<SocialJournal> social = std::make_shared<SocialJournal>();
  std::shared_ptr<AttributionJournal> attribution = std::make_shared<AttributionJournal>();
  std::shared_ptr<StatsJournal> stats = std::make_shared<StatsJournal>();
};

}  // namespace setup_test
