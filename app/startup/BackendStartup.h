#pragma once
// The back-end client's part of start-up, until the SDK set-up takes it over:
// the back-end settings (built-in, then the data folder's sdk-settings.json,
// then --backend URL for both bases and --backend-ca FILE), the fake-clock
// settle of transfers, then the client name and the launch login.
#include <string>

namespace eng {
struct RuntimeConfig;
}

class BackendStartup {
 public:
  static void DefineOptions();
  // Reads the settings and the options; false with a message for a bad option.
  static bool Apply(const eng::RuntimeConfig& config, std::string& error);
  // Client::SetClientName, then the launch login. Once per process.
  static void Begin();
};
