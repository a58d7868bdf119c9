#pragma once
// Starts the adverts, until the SDK set-up does this: the stand-in's settings
// from the command line (--ad-fill, --ad-load-seconds, --ad-show-seconds), the
// SDK's per-frame work, the key and the banner unit of the set-up
// configuration, then the SDK's initialisation, on which the advert
// controller's Init runs.
#include <string>

#include "engine/services/AdMediationStandIn.h"

class AdsStartup {
 public:
  static void DefineOptions();
  // False with a message for a malformed value.
  static bool CheckOptions(std::string& error);
  // The stand-in settings the options give (defaults for those not given); false for a malformed one.
  static bool SettingsFromOptions(eng::AdStandInSettings& out, std::string& error);
  // Once per process.
  static void Begin();
};
