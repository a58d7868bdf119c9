#pragma once
// The outside services' settings of a run, before the SDK set-up reads them:
// the back-end settings (built-in, then the data folder's sdk-settings.json,
// then --backend URL for both bases and --backend-ca FILE), the event
// settings (the same file, then --events URL or else --backend URL for both
// hosts), the fake-clock settle of transfers, the attribution stand-in's script
// (--attribution KIND, --attribution-delay S) and the set-up values of the
// same file over the built-in set-up asset.
#include <string>

namespace eng {
struct RuntimeConfig;
}

class BackendStartup {
 public:
  static void DefineOptions();
  // Checks --backend, --backend-ca and the attribution script; false with a message for a bad one.
  static bool CheckOptions(std::string& error);
  // Once the engine runs (its log is up): the settings, the CA and the settle
  // of a fake-clock run. Once per process.
  static void ApplySettings(const eng::RuntimeConfig& config);
};
