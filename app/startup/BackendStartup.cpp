#include "app/startup/BackendStartup.h"

#include <cmath>
#include <filesystem>
#include <charconv>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/BackgroundWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/services/AttributionSdkStandIn.h"
#include "sdk/events/EventSettings.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/SettingsFile.h"

void BackendStartup::DefineOptions() {
  auto& options = eng::LaunchOptions::Get();
  options.Define("--backend", "URL",
                 std::string("the maker's back end for this run, both bases: https, or http to this machine (default: "
                             "the data folder's ") +
                     ZovNetwork::BackendSettings::kFileName + ", else " + ZovNetwork::BackendSettings::kDefaultBase +
                     ")");
  options.Define("--backend-ca", "FILE", "a PEM file of the CA that signs the back end's certificate");
  options.Define("--events", "URL",
                 "the maker's event collector for this run, both hosts (default: the data folder's settings, else "
                 "the --backend URL, else the built-in host)");
  options.Define("--attribution", "KIND",
                 "the attribution stand-in's conversion data: Organic (default), Non-organic, never or fail");
  options.Define("--attribution-delay", "S", "seconds until the attribution stand-in answers (default 0.3)");
}

namespace {

bool ParseDelay(const std::string& text, double& out) { return eng::ParseDecimalNumber(text, 0, 3600, out); }

}  // namespace

bool BackendStartup::CheckOptions(std::string& error) {
  const auto& options = eng::LaunchOptions::Get();
  eng::AttributionSdkStandIn::Outcome outcome;
  if (auto kind = options.Value("--attribution"); kind && !eng::AttributionSdkStandIn::ParseOutcome(*kind, outcome)) {
    error = "--attribution needs Organic, Non-organic, never or fail, not '" + *kind + "'";
    return false;
  }
  double delay = 0;
  if (auto seconds = options.Value("--attribution-delay"); seconds && !ParseDelay(*seconds, delay)) {
    error = "--attribution-delay needs seconds from 0 to 3600, not '" + *seconds + "'";
    return false;
  }
  if (auto base = options.Value("--backend")) {
    std::string why;
    if (!ZovNetwork::BackendSettings::IsUsableBase(*base, &why)) {
      error = "--backend needs an https address, or http to this machine (" + why + "), not '" + *base + "'";
      return false;
    }
  }
  if (auto base = options.Value("--events")) {
    std::string why;
    if (!ZovNetwork::BackendSettings::IsUsableBase(*base, &why)) {
      error = "--events needs an https address, or http to this machine (" + why + "), not '" + *base + "'";
      return false;
    }
  }
  if (auto ca = options.Value("--backend-ca")) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*ca, ec)) {
      error = "--backend-ca needs a readable PEM file, not '" + *ca + "'";
      return false;
    }
  }
  return true;
}

void BackendStartup::ApplySettings(const eng::RuntimeConfig& config) {
  static bool begun = false;
  if (begun) return;
  begun = true;
  auto& settings = ZovNetwork::BackendSettings::Current();
  ZovNetwork::BackendSettings::Reset();
  auto& events = ZovEventSystem::EventSettings::Current();
  ZovEventSystem::EventSettings::Reset();
  if (!config.dataDir.empty()) {
    // Read once; each reader takes its own members of it.
    const std::string file = (std::filesystem::path(config.dataDir) / ZovNetwork::BackendSettings::kFileName).string();
    if (const auto doc = ZovNetwork::ReadSettingsObject(file, "back-end, event and set-up settings")) {
      settings.Overlay(*doc, file);
      events.Overlay(*doc, file);
      ZovLaunch::GameSetupConfig::UseSettings(*doc, file);
    } else {
      ZovLaunch::GameSetupConfig::UseNoSettings();
    }
  }
  const auto& options = eng::LaunchOptions::Get();
  if (auto base = options.Value("--backend")) {
    settings.developmentBase = *base;
    settings.productionBase = *base;
  }
  if (auto base = options.Value("--events").has_value() ? options.Value("--events") : options.Value("--backend")) {
    events.developmentHost = *base;
    events.productionHost = *base;
  }
  if (auto ca = options.Value("--backend-ca")) settings.caFile = *ca;
  auto outcome = eng::AttributionSdkStandIn::Outcome::Organic;
  double delay = 0.3;
  if (auto kind = options.Value("--attribution")) eng::AttributionSdkStandIn::ParseOutcome(*kind, outcome);
  if (auto seconds = options.Value("--attribution-delay")) ParseDelay(*seconds, delay);
  eng::AttributionSdkStandIn::SetScript(outcome, delay);
  eng::HttpClient::SetCaFile(settings.caFile);
  if (config.fakeClock) {
    eng::BackgroundWriter::InstallFakeClockSettle();
    eng::HttpClient::InstallFakeClockSettle();
  }
}
