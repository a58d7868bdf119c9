#pragma once
// The options of the outside services for one run: --backend, --backend-ca,
// --events, --attribution and --attribution-delay, defined and checked here;
// ServiceSettings (app/setup) applies them.
#include <string>

class BackendStartup {
 public:
  static void DefineOptions();
  // Checks --backend, --backend-ca and the attribution script; false with a message for a bad one.
  static bool CheckOptions(std::string& error);
};
