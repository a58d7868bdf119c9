#include "app/ads/AdsStartup.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/app/LaunchOptions.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdMediation.h"

namespace {

constexpr const char* kFill = "--ad-fill";
constexpr const char* kLoadSeconds = "--ad-load-seconds";
constexpr const char* kShowSeconds = "--ad-show-seconds";
constexpr const char* kRewarded = "--rewarded";

bool ReadRewarded(eng::RewardedOutcome& out, std::string& error) {
  auto text = eng::LaunchOptions::Get().Value(kRewarded);
  // An option that was not given leaves out as it is, so the default in the settings stays.
  if (!text) return true;
  if (*text == "earn") out = eng::RewardedOutcome::Earn;
  else if (*text == "close") out = eng::RewardedOutcome::Close;
  else if (*text == "unavailable") out = eng::RewardedOutcome::Unavailable;
  else {
    error = "--rewarded takes earn, close or unavailable, not \"" + *text + "\"";
    return false;
  }
  return true;
}

// A plain decimal number from min to max.
bool ReadNumber(const char* option, double min, double max, double& out, std::string& error) {
  auto text = eng::LaunchOptions::Get().Value(option);
  if (!text || eng::ParseDecimalNumber(*text, min, max, out)) return true;
  // The limits are cast to int to print as "0 to 3600" without decimals, so they should be whole
  // numbers.
  error = std::string(option) + " needs a number from " + std::to_string(static_cast<int>(min)) + " to " +
          std::to_string(static_cast<int>(max)) + ", not '" + *text + "'";
  return false;
}

}  // namespace

void AdsStartup::DefineOptions() {
  // The defaults named in these texts come from AdStandInSettings and have to be kept in step with
  // it.
  auto& o = eng::LaunchOptions::Get();
  o.Define(kFill, "RATE", "share of advert loads the stand-in fills, 0 to 1 (default 1; else \"NoFill\")");
  o.Define(kLoadSeconds, "S", "seconds a stand-in advert takes to load (default 2)");
  o.Define(kShowSeconds, "S", "seconds a stand-in advert stays on screen (default 5)");
  o.Define(kRewarded, "earn|close|unavailable",
           "what every stand-in rewarded advert does: earned, closed early, or never available (default earn)");
}

bool AdsStartup::SettingsFromOptions(eng::AdStandInSettings& out, std::string& error) {
  // Stops at the first malformed option, whose message ends up in error; fields read before it
  // have already been changed.
  return ReadNumber(kFill, 0, 1, out.fillRate, error) && ReadNumber(kLoadSeconds, 0, 3600, out.loadSeconds, error) &&
         ReadNumber(kShowSeconds, 0, 3600, out.showSeconds, error) && ReadRewarded(out.rewarded, error);
}

bool AdsStartup::CheckOptions(std::string& error) {
  eng::AdStandInSettings settings;
  return SettingsFromOptions(settings, error);
}

void AdsStartup::InstallStandIn() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  eng::AdStandInSettings settings;
  std::string error;
  if (!SettingsFromOptions(settings, error)) {
    eng::GetLogger("AdsStartup")->warn("{}: the stand-in keeps its defaults", error);
    // Discards the options that were read before the malformed one, so the run gets either all
    // given settings or none.
    settings = {};
  }
  auto standIn = std::make_shared<eng::AdMediationStandIn>();
  standIn->Configure(settings);
  standIn->SetDrawCards(eng::RenderSystem::Get().Backend().DrawsPixels());
  eng::AdMediation::SetService(standIn);
  // Looks the service up each frame instead of holding standIn, so a service set later gets the
  // updates. The guard above keeps this hook from being added twice.
  eng::FrameHooks::Get().AddFrameBegin([] { eng::AdMediation::Service().Update(); });
}
