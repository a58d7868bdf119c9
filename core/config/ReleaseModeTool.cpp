/*
 * Decides whether release mode is on, and runs the geolocation request that feeds the decision.
 * CheckXYZStatus starts a coroutine that sends the request, reads the answer and hands the result
 * to SetCheckAnswer, which keeps it for this process and stores it for later runs. Decide prefers
 * this run's answer to the stored one, and compares versions only when that answer is false.
 */
#include "core/config/ReleaseModeTool.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/net/SecureAddress.h"
#include "engine/net/WebRequest.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ReleaseModeTool");
  return log;
}

// The key goes into the query as it is when alphanumeric, else percent-escaped.
std::string QueryEscape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and the shift below must give an
  // index from 0 to 15. A "/" (0x2F) becomes "%2F".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The parameters are taken by value so that they live in the coroutine's frame and stay valid
// after the caller has returned.
eng::Step GeolocationCheck(std::string base, std::string key, std::function<void()> completeHandler) {
  Log()->warn(">>> StartCheckRequest");
  auto complete = [&completeHandler] {
    if (completeHandler) completeHandler();
  };
  std::string why;
  if (base.empty() || key.empty()) {
    Log()->warn(">>> CheckXYZStatus: no endpoint configured");
    complete();
    co_return;
  }
  if (!eng::SecureAddress::IsAllowed(base, &why)) {
    Log()->warn(">>> CheckXYZStatus: endpoint refused: {}", why);
    complete();
    co_return;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto request = eng::WebRequest::Get(base + "/json?key=" + QueryEscape(key), Global::NET_TIME_OUT);
  co_await eng::WaitFor(request);
  // A reply with an HTTP error status does not end here; its body is parsed like any other answer.
  if (request->HasError() && !request->IsHttpError()) {
    Log()->warn(">>> CheckXYZStatus:{}", request->Error());
    complete();
    co_return;
  }
  // With exceptions turned off, bad text gives a discarded value, which the object test below also
  // catches.
  auto doc = nlohmann::json::parse(request->Text(), nullptr, false);
  if (!doc.is_object()) {
    Log()->error(">>> CheckXYZStatus: the answer is not a JSON object ({} bytes); the check ends here",
                 request->Text().size());
    co_return;
  }
  std::string ip;
  // Must be read before the mask below overwrites the field.
  if (auto it = doc.find("query"); it != doc.end() && it->is_string()) ip = it->get<std::string>();
  // The device's public address stays out of the log.
  if (doc.contains("query")) doc["query"] = "(masked)";
  // The replace handler keeps dump from throwing on invalid UTF-8 in the answer.
  Log()->warn(">>> CheckXYZStatus:{}", doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  // Stays false when "isp" is missing or is not text; the search is case-sensitive.
  bool specificIP = false;
  if (auto it = doc.find("isp"); it != doc.end() && it->is_string()) {
    specificIP = it->get<std::string>().find("Apple") != std::string::npos;
  }
  // Set before the handler runs, so the handler already sees the new answer.
  ReleaseModeTool::SetCheckAnswer(specificIP, std::move(ip));
  complete();
}

}  // namespace

bool ReleaseModeTool::IsReleaseMode() { return Decide(Global::PLATFORM_ANDROID, appVersion_); }

bool ReleaseModeTool::Decide(bool android, const std::string& appVersion) {
  if (android) return false;
  if (hasSyncOnce_) {
    if (specificIP_) return true;
  } else if (!LocalSetting::Has(kSpecificIpKey) || LocalSetting::GetBool(kSpecificIpKey, true)) {
    // No stored answer counts as true; only a stored false goes on to the version test.
    return true;
  }
  const std::string& online = Global::RemoteConfig().onlineVersion;
  if (online.empty()) return true;
  // Text order: "1.0" against "1.1" gives false here, and "1.10" sorts before "1.9".
  if (appVersion.compare(online) < 0) return false;  // ordinal, as the back end compares
  Log()->error("远程Zo版本{}和当前发布版本{}一致", online, appVersion);
  return true;
}

void ReleaseModeTool::SetCheckAnswer(bool specificIP, std::string ip) {
  specificIP_ = specificIP;
  ip_ = std::move(ip);
  hasSyncOnce_ = true;
  LocalSetting::SetBool(kSpecificIpKey, specificIP);
}

// The stored answer is kept, so Decide falls back on it until the next check.
void ReleaseModeTool::ResetRunState() {
  hasSyncOnce_ = false;
  specificIP_ = true;
  ip_.clear();
}

void ReleaseModeTool::SetGeolocation(std::string base, std::string key) {
  geolocationBase_ = std::move(base);
  geolocationKey_ = std::move(key);
}

void ReleaseModeTool::CheckXYZStatus(std::function<void()> completeHandler) {
  // Base and key are copied here, so a later SetGeolocation affects only checks started after it.
  StartStep(GeolocationCheck(geolocationBase_, geolocationKey_, std::move(completeHandler)));
}
