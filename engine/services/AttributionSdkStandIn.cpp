/*
 * Records each attribution call as a JSON line and plays a scripted reply to the request for
 * conversion data. Init keeps the listener and GetConversionData notes that data was asked for;
 * Start reads both, with the process-wide script, and queues one delivery, so both calls must come
 * before it. The device id and the mark of the first start are files in the services folder.
 * Without a data folder the id lives in the object, and the first Start of each object counts as a
 * first launch.
 */
#include "engine/services/AttributionSdkStandIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/base/AppPaths.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

Logger& Log() {
  static Logger log = GetLogger("AttributionSdk");
  return log;
}

struct Script {
  AttributionSdkStandIn::Outcome outcome = AttributionSdkStandIn::Outcome::Organic;
  double delay = 0.3;
};

Script& CurrentScript() {
  static Script script;
  return script;
}

// Empty without a data folder; callers test for that before they touch the disk.
fs::path ServicesFile(const char* name) {
  const std::string& dataDir = AppPaths::DataDir();
  if (dataDir.empty()) return {};
  return fs::path(dataDir) / "services" / name;
}

// The SDK's own shape: milliseconds since 1970, a dash, nineteen digits.
std::string NewDeviceId() {
  std::random_device device;
  // Two draws make the 64-bit seed, the first filling the high half.
  std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  std::string digits;
  for (int i = 0; i < 19; ++i) digits += static_cast<char>('0' + random() % 10);
  return std::to_string(now) + "-" + digits;
}

// A new id is 13 + 1 + 19 = 33 characters, well within the limit of 64.
bool IsDeviceId(const std::string& text) {
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '-'; });
}

// Waits for the unscaled time on the main thread's queue, a frame at a time.
void RunAt(double dueAt, std::function<void()> work) {
  // Posts itself again until the time has come, moving work along, hence mutable.
  MainThread::Post([dueAt, work = std::move(work)]() mutable {
    // The small slack lets a time that rounding left just short count as reached: ten steps of 0.1
    // add up to 0.9999999999999999, which still meets a due time of 1.0.
    if (Clock::Get().UnscaledTime() + 1e-9 >= dueAt) {
      work();
    } else {
      RunAt(dueAt, std::move(work));
    }
  });
}

}  // namespace

void AttributionSdkStandIn::SetScript(Outcome outcome, double delaySeconds) {
  // An infinite delay would never come due, so it and NaN become 0.3; a negative delay such as -2
  // becomes 0.
  CurrentScript() = {outcome, std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.3};
}

// Case matters, and out keeps its value when the text is unknown.
bool AttributionSdkStandIn::ParseOutcome(const std::string& text, Outcome& out) {
  if (text == "Organic") out = Outcome::Organic;
  else if (text == "Non-organic") out = Outcome::NonOrganic;
  else if (text == "never") out = Outcome::Never;
  else if (text == "fail") out = Outcome::Fail;
  else return false;
  return true;
}

std::string AttributionSdkStandIn::GetDeviceId() {
  const fs::path file = ServicesFile("attribution-device-id");
  std::string id;
  if (file.empty()) {
    if (processDeviceId_.empty()) processDeviceId_ = NewDeviceId();
    id = processDeviceId_;
  } else {
    std::ifstream in(file);
    if (in) std::getline(in, id);
    // A missing file leaves id empty, which fails the check, so a first run and a damaged file
    // take the same path.
    if (!IsDeviceId(id)) {
      id = NewDeviceId();
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      std::ofstream out(file, std::ios::trunc);
      out << id << '\n';
      if (!out) Log()->warn("cannot keep the attribution device id in {}; it changes next run", file.string());
    }
  }
  record_.Write("getDeviceId", Json::array({id}));
  return id;
}

void AttributionSdkStandIn::Init(const std::string& devKey, const std::string& iosAppId,
                                 std::weak_ptr<AttributionConversionListener> listener) {
  listener_ = std::move(listener);
  record_.Write("init", Json::array({StandInRecord::Secret(devKey), StandInRecord::Secret(iosAppId)}));
}

void AttributionSdkStandIn::SetIsDebug(bool debug) { record_.Write("setIsDebug", Json::array({debug})); }

void AttributionSdkStandIn::SetCustomerUserId(const std::string& userId) {
  record_.Write("setCustomerUserId", Json::array({userId}));
}

void AttributionSdkStandIn::SetCollectIMEI(bool collect) { record_.Write("setCollectIMEI", Json::array({collect})); }

void AttributionSdkStandIn::SetAndroidId(const std::string& androidId) {
  record_.Write("setAndroidId", Json::array({androidId}));
}

void AttributionSdkStandIn::GetConversionData(const std::string& objectName) {
  conversionAsked_ = true;
  record_.Write("getConversionData", Json::array({objectName}));
}

void AttributionSdkStandIn::Start() {
  // Recorded before the check below, so repeated starts show in the record though only the first
  // one acts.
  record_.Write("start", Json::array());
  if (started_) return;
  started_ = true;
  // The folder's first start is the install's first launch.
  bool firstLaunch = true;
  if (const fs::path marker = ServicesFile("attribution-started"); !marker.empty()) {
    std::error_code ec;
    firstLaunch = !fs::exists(marker, ec);
    // The marker is made before the script is looked at, so a run scripted to deliver nothing
    // still uses up the first launch.
    if (firstLaunch) {
      fs::create_directories(marker.parent_path(), ec);
      std::ofstream(marker) << "1\n";
    }
  }
  // A copy, so a later SetScript doesn't change a delivery already queued.
  const Script script = CurrentScript();
  if (!conversionAsked_ || script.outcome == Outcome::Never) return;
  auto listener = listener_;
  // Outlives this stand-in if it is swapped out meanwhile: no pointer back to it.
  RunAt(Clock::Get().UnscaledTime() + script.delay, [listener, script, firstLaunch] {
    // The lock keeps the listener alive through its callback. If it is gone, nothing is recorded
    // either.
    auto target = listener.lock();
    if (!target) return;
    StandInRecord record("attribution.jsonl");
    if (script.outcome == Outcome::Fail) {
      record.Write("onConversionDataFail", Json::array({"stand-in: no conversion data"}));
      target->onConversionDataFail("stand-in: no conversion data");
      return;
    }
    Json data;
    if (script.outcome == Outcome::NonOrganic) {
      data["af_status"] = "Non-organic";
      data["media_source"] = "standin_network";
      data["campaign"] = "standin_campaign";
      data["campaign_id"] = "1001";
      data["af_channel"] = "standin_channel";
      data["af_siteid"] = "standin_site";
    } else {
      data["af_status"] = "Organic";
    }
    data["is_first_launch"] = firstLaunch;
    // Keys keep the order they were set in: an organic first start gives
    // {"af_status":"Organic","is_first_launch":true}.
    const std::string text = data.dump();
    // Recorded before the callback, so this line precedes those of SDK calls the listener makes in
    // response.
    record.Write("onConversionDataSuccess", Json::array({text}));
    target->onConversionDataSuccess(text);
  });
}

void AttributionSdkStandIn::LogEvent(const std::string& eventName, const TextParams& values) {
  record_.Write("logEvent", Json::array({eventName, StandInRecord::Object(values)}));
}

}  // namespace eng
