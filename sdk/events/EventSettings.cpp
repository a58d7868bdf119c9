#include "sdk/events/EventSettings.h"

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/events/ZovEventSystemLogger.h"

namespace ZovEventSystem {

EventSettings& EventSettings::Current() {
  static EventSettings settings;
  return settings;
}

void EventSettings::Reset() { Current() = EventSettings(); }

bool EventSettings::IsUsableKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (unsigned char c : key) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

bool EventSettings::OverlayFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::json::Json doc = eng::json::Json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    // The reader's message would quote the file, key included: not logged.
    ZovEventSystemLogger::LogError(fmt::format("{} is not a JSON object; the built-in event settings stand", path));
    return false;
  }
  bool clean = true;
  auto take = [&](const char* name, std::string& field, auto usable) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_string() || !usable(it->get<std::string>())) {
      ZovEventSystemLogger::LogError(fmt::format("{}: {} is not usable and is skipped", path, name));
      clean = false;
      return;
    }
    field = it->get<std::string>();
  };
  auto host = [](const std::string& v) { return ZovNetwork::BackendSettings::IsUsableBase(v); };
  take("events_development", developmentHost, host);
  take("events_production", productionHost, host);
  take("events_key", key, [](const std::string& v) { return IsUsableKey(v); });
  return clean;
}

}  // namespace ZovEventSystem
