#pragma once
// Where the maker's event collector is and the key its batches are enciphered
// with: the development and production event hosts (built-in: the back end's
// default base) and the 16-character key (built-in: our own, shared with the
// loopback stand-in). The data folder's "sdk-settings.json" overrides them
// ("events_development", "events_production", "events_key"); --events URL, or
// else --backend URL, sets both hosts for one run. The key is never logged.
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovEventSystem {

struct EventSettings {
  static constexpr const char* kDefaultHost = "http://127.0.0.1:8090";
  static constexpr const char* kDefaultKey = "Px7eVt2q9LmB4sZr";

  std::string developmentHost = kDefaultHost;
  std::string productionHost = kDefaultHost;
  std::string key = kDefaultKey;

  static EventSettings& Current();
  static void Reset();

  // As BackendSettings::OverlayFile, for the members above; a member that is
  // not usable is logged by name and skipped. False when anything was refused.
  bool OverlayFile(const std::string& path);
  // As OverlayFile, for an object already read; source names it in log lines.
  bool Overlay(const eng::json::Json& settings, const std::string& source);

  // Sixteen printable ASCII characters (AES-128 takes them as its key bytes).
  static bool IsUsableKey(const std::string& key);
};

}  // namespace ZovEventSystem
