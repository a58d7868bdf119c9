/*
 * Plays the social SDK by recording what it is asked and keeping a small start-up state. Init
 * stores the hide callback and posts its outcome to the main thread; before a first accepted Init
 * has had its post run, IsInitialized is false and ActivateApp is refused. App events are refused
 * in that time too, but only while the process-wide switch is on.
 */
#include "engine/services/SocialSdkStandIn.h"

#include <sys/utsname.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

Logger& Log() {
  static Logger log = GetLogger("SocialSdk");
  return log;
}

std::atomic<bool> gRefuseBeforeInit{false};

}  // namespace

void SocialSdkStandIn::RefuseEventsBeforeInit(bool refuse) { gRefuseBeforeInit = refuse; }

void SocialSdkStandIn::Init(const std::string& appId, const SocialInitOptions& options, HideCallback onHide,
                            InitCallback onInit) {
  // Each inner pair begins with a string, so the braces build a JSON object and not nested arrays.
  record_.Write("init", Json::array({StandInRecord::Secret(appId),
                                     Json{{"cookie", options.cookie},
                                          {"logging", options.logging},
                                          {"status", options.status},
                                          {"frictionlessRequests", options.frictionlessRequests},
                                          {"locale", options.locale}}}));
  onHide_ = std::move(onHide);
  auto initialized = initialized_;
  const bool accepted = !appId.empty();
  // The flag is set before onInit runs, so the callback already sees the outcome. A later Init
  // with an empty id does not undo an earlier success, as true || false stays true.
  MainThread::Post([initialized, accepted, onInit = std::move(onInit)] {
    *initialized = *initialized || accepted;
    if (onInit) onInit();
  });
}

void SocialSdkStandIn::ActivateApp() {
  if (!*initialized_) {
    Log()->warn("social SDK: ActivateApp before initialisation is refused");
    record_.Write("activateApp", Json::array(), "not initialised");
    return;
  }
  record_.Write("activateApp", Json::array());
}

void SocialSdkStandIn::FetchDeferredAppLinkData(AppLinkCallback callback) {
  record_.Write("fetchDeferredAppLinkData", Json::array());
  // The answer comes inside this call, not a frame later, so the caller must be ready for it
  // before asking.
  if (callback) callback(std::nullopt);
}

void SocialSdkStandIn::Hide(bool isGameShown) {
  record_.Write("hide", Json::array({isGameShown}));
  if (onHide_) onHide_(isGameShown);
}

SocialSdkStandIn::SocialSdkStandIn() {
  facts_.appVersion = "1.0";
  struct utsname name {};
  // If uname fails, model and system version stay none.
  if (::uname(&name) == 0) {
    facts_.deviceModel = std::string(name.machine);
    facts_.systemVersion = std::string(name.sysname) + " " + name.release;
  }
}

void SocialSdkStandIn::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                                   const SocialParams& params) {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* number = std::get_if<float>(&value)) {
      // Going through FloatAsWritten keeps 0.1f from appearing as 0.10000000149011612.
      map[key] = StandInRecord::FloatAsWritten(*number);
    } else {
      map[key] = std::get<std::string>(value);
    }
  }
  nlohmann::ordered_json sum = valueToSum ? nlohmann::ordered_json(StandInRecord::FloatAsWritten(*valueToSum))
                                          : nlohmann::ordered_json(nullptr);
  // The arguments are built before this check so that a refused event is recorded with its full
  // content.
  if (gRefuseBeforeInit && !*initialized_) {
    Log()->warn("social SDK: app event {} before initialisation is refused", eventName);
    record_.Write("logAppEvent", nlohmann::ordered_json::array({eventName, sum, map}), "not initialised");
    return;
  }
  record_.Write("logAppEvent", nlohmann::ordered_json::array({eventName, sum, map}));
}

}  // namespace eng
