#pragma once
// The back-end client's part of start-up, until the SDK set-up takes it over:
// the back-end settings (built-in, then the data folder's sdk-settings.json,
// then --backend URL for both bases and --backend-ca FILE), the event
// settings (the same file, then --events URL or else --backend URL for both
// hosts), the fake-clock settle of transfers, the attribution stand-in's script
// (--attribution KIND, --attribution-delay S), then the client name, event
// tracking and the launch login.
#include <string>

namespace eng {
struct RuntimeConfig;
}

class BackendStartup {
 public:
  static void DefineOptions();
  // Checks --backend, --backend-ca and the attribution script; false with a message for a bad one.
  static bool CheckOptions(std::string& error);
  // Once the engine runs (its log is up): the settings, the CA, the settle of
  // a fake-clock run, Client::SetClientName, then the launch login. Once per process.
  static void Begin(const eng::RuntimeConfig& config);
};
