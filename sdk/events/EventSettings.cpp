/*
 * Keeps one process-wide set of event hosts and key, which overlays change member by member.
 * Overlays add up: a later one replaces just the members it names with usable values.
 */
#include "sdk/events/EventSettings.h"

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/SettingsFile.h"
#include "sdk/events/ZovEventSystemLogger.h"

namespace ZovEventSystem {

EventSettings& EventSettings::Current() {
  static EventSettings settings;
  return settings;
}

// Assigns into the same object, so references from Current stay valid and see the defaults.
void EventSettings::Reset() { Current() = EventSettings(); }

// The range leaves out the space (0x20), so a key with a blank in it is refused.
bool EventSettings::IsUsableKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (unsigned char c : key) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

bool EventSettings::OverlayFile(const std::string& path) {
  const auto doc = ZovNetwork::ReadSettingsObject(path, "event settings");
  return doc && Overlay(*doc, path);
}

bool EventSettings::Overlay(const eng::json::Json& doc, const std::string& source) {
  bool clean = true;
  // An absent member is no error. A bad one is logged by name, without its value, and the rest are
  // still tried: a bad host beside a good key stores the key and returns false.
  auto take = [&](const char* name, std::string& field, auto usable) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_string() || !usable(it->get<std::string>())) {
      ZovEventSystemLogger::LogError(fmt::format("{}: {} is not usable and is skipped", source, name));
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
