#pragma once
// The outside services' settings of a run, before the SDK set-up reads them:
// the data folder's sdk-settings.json read once for the back end, the event
// collector and the set-up values (the store-review check's among them); then
// --backend URL for both bases and --backend-ca FILE, --events URL or else
// --backend URL for both event hosts, the attribution stand-in's script
// (--attribution KIND, --attribution-delay S) and the fake-clock settle of
// transfers.
#include <string>

namespace eng {
struct RuntimeConfig;
}

class ServiceSettings {
 public:
  // Once the engine runs (its log is up). Once per process.
  static void ApplyOnce(const eng::RuntimeConfig& config);
  // The built-in back-end, event and set-up values with the data folder's
  // settings file over them, the file read once; an empty folder: built-in alone.
  static void ReadDataFolder(const std::string& dataDir);
  // Seconds from 0 to 3600, as --attribution-delay takes them.
  static bool ParseAttributionDelay(const std::string& text, double& seconds);
};
