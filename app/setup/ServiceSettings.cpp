/*
 * Layers the outside services' settings for a run: built-in values first, the data folder's file
 * over them and the command line last. ApplyOnce fills the shared back-end and event settings
 * through ReadDataFolder and then writes the options into the same objects. Calling ReadDataFolder
 * again later resets those objects, so the option values would be lost. Option values are used
 * here without an error message; BackendStartup::CheckOptions is where bad ones are reported.
 */
#include "app/setup/ServiceSettings.h"

#include <filesystem>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/BackgroundWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/services/AttributionSdkStandIn.h"
#include "sdk/events/EventSettings.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/SettingsFile.h"

bool ServiceSettings::ParseAttributionDelay(const std::string& text, double& seconds) {
  return eng::ParseDecimalNumber(text, 0, 3600, seconds);
}

void ServiceSettings::ReadDataFolder(const std::string& dataDir) {
  auto& settings = ZovNetwork::BackendSettings::Current();
  ZovNetwork::BackendSettings::Reset();
  auto& events = ZovEventSystem::EventSettings::Current();
  ZovEventSystem::EventSettings::Reset();
  if (dataDir.empty()) {
    // The back-end and event settings were reset above; the set-up values are told separately that
    // there is no file to lay over them.
    ZovLaunch::GameSetupConfig::UseNoSettings();
    return;
  }
  // Read once; each reader takes its own members of it.
  const std::string file = (std::filesystem::path(dataDir) / ZovNetwork::BackendSettings::kFileName).string();
  const auto doc = ZovNetwork::ReadSettingsObject(file, "back-end, event and set-up settings");
  if (!doc) {
    ZovLaunch::GameSetupConfig::UseNoSettings();
    return;
  }
  settings.Overlay(*doc, file);
  events.Overlay(*doc, file);
  ZovLaunch::GameSetupConfig::UseSettings(*doc, file);
}

void ServiceSettings::ApplyOnce(const eng::RuntimeConfig& config) {
  static bool begun = false;
  if (begun) return;
  begun = true;
  ReadDataFolder(config.dataDir);
  auto& settings = ZovNetwork::BackendSettings::Current();
  auto& events = ZovEventSystem::EventSettings::Current();
  const auto& options = eng::LaunchOptions::Get();
  if (auto base = options.Value("--backend")) {
    settings.developmentBase = *base;
    settings.productionBase = *base;
  }
  // With --backend A alone the events go to A; with --events B as well they go to B. With neither,
  // the hosts from the file or the built-in ones stay.
  if (auto base = options.Value("--events").has_value() ? options.Value("--events") : options.Value("--backend")) {
    events.developmentHost = *base;
    events.productionHost = *base;
  }
  if (auto ca = options.Value("--backend-ca")) settings.caFile = *ca;
  // These starting values hold when an option is absent: an organic result after 0.3 seconds.
  auto outcome = eng::AttributionSdkStandIn::Outcome::Organic;
  double delay = 0.3;
  if (auto kind = options.Value("--attribution")) eng::AttributionSdkStandIn::ParseOutcome(*kind, outcome);
  if (auto seconds = options.Value("--attribution-delay")) ParseAttributionDelay(*seconds, delay);
  eng::AttributionSdkStandIn::SetScript(outcome, delay);
  // Comes after the --backend-ca step, so the option's file takes the place of the one in the
  // settings.
  eng::HttpClient::SetCaFile(settings.caFile);
  if (config.fakeClock) {
    eng::BackgroundWriter::InstallFakeClockSettle();
    eng::HttpClient::InstallFakeClockSettle();
  }
}
