/*
 * Holds the one process-wide set of back-end settings and lets a JSON object replace them member
 * by member. OverlayFile reads the file and hands the object to Overlay, which checks each member
 * with its own rule before storing it. A refused member leaves the value that was there.
 */
#include "sdk/network/BackendSettings.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "engine/net/SecureAddress.h"
#include "sdk/network/SettingsFile.h"

namespace ZovNetwork {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("BackendSettings");
  return log;
}

bool IsToken(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (unsigned char c : text) {
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

BackendSettings& BackendSettings::Current() {
  static BackendSettings settings;
  return settings;
}

// Assigns into the same object, so references already taken from Current() stay valid and see the
// built-in values.
void BackendSettings::Reset() { Current() = BackendSettings(); }

bool BackendSettings::IsUsableKey(const std::string& key) {
  if (key.size() != 3) return false;
  for (unsigned char c : key) {
    // isalnum follows the C locale in force and may accept bytes above 0x7F, so the second test
    // keeps the key ASCII.
    if (!std::isalnum(c) || c >= 0x80) return false;
  }
  return true;
}

bool BackendSettings::IsUsableBase(const std::string& base, std::string* why) {
  const bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
  if (!web) {
    if (why) *why = "not an http or https address";
    return false;
  }
  const size_t hostStart = base.find("//") + 2;
  const size_t hostEnd = base.find('/', hostStart);
  const std::string authority = base.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (authority.empty() || base.find_first_of("?#@ \\\"") != std::string::npos) {
    if (why) *why = "needs a host and no query, fragment, user part or spaces";
    return false;
  }
  return eng::SecureAddress::IsAllowed(base, why);
}

bool BackendSettings::OverlayFile(const std::string& path) {
  const auto doc = ReadSettingsObject(path, "back-end settings");
  // A missing file arrives as an empty object and so returns true; only an unreadable document or
  // a refused member returns false.
  return doc && Overlay(*doc, path);
}

bool BackendSettings::Overlay(const eng::json::Json& doc, const std::string& source) {
  bool clean = true;
  auto take = [&](const char* name, std::string& field, auto usable) {
    auto it = doc.find(name);
    // An absent member is not a fault: the field stays and the result is still true.
    if (it == doc.end()) return;
    if (!it->is_string() || !usable(it->get<std::string>())) {
      Log()->error("{}: {} is not usable and is skipped", source, name);
      clean = false;
      return;
    }
    field = it->get<std::string>();
  };
  auto base = [](const std::string& v) { return IsUsableBase(v); };
  take("backend_development", developmentBase, base);
  take("backend_production", productionBase, base);
  take("backend_key", signatureKey, [](const std::string& v) { return IsUsableKey(v); });
  take("sample_token", sampleToken, [](const std::string& v) { return IsToken(v); });
  take("backend_ca", caFile, [](const std::string& v) { return !v.empty(); });
  return clean;
}

}  // namespace ZovNetwork
