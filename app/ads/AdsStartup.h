#pragma once
// The advert SDK's stand-in for a run: its settings from the command line
// (--ad-fill, --ad-load-seconds, --ad-show-seconds, --rewarded) and its
// per-frame work. The SDK set-up gives it the key and initialises it.
#include <string>

#include "engine/services/AdMediationStandIn.h"

class AdsStartup {
 public:
  static void DefineOptions();
  // False with a message for a malformed value.
  static bool CheckOptions(std::string& error);
  // The stand-in settings the options give (defaults for those not given); false for a malformed one.
  static bool SettingsFromOptions(eng::AdStandInSettings& out, std::string& error);
  // Puts in the stand-in; once per process.
  static void InstallStandIn();
};
