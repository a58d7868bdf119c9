#include "app/startup/BackendStartup.h"

#include <filesystem>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/net/HttpClient.h"
#include "sdk/client/Client.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/launch/ZovAppLaunchControl.h"
#include "sdk/network/BackendSettings.h"

void BackendStartup::DefineOptions() {
  auto& options = eng::LaunchOptions::Get();
  options.Define("--backend", "URL",
                 std::string("the maker's back end for this run, both bases: https, or http to this machine (default: "
                             "the data folder's ") +
                     ZovNetwork::BackendSettings::kFileName + ", else " + ZovNetwork::BackendSettings::kDefaultBase +
                     ")");
  options.Define("--backend-ca", "FILE", "a PEM file of the CA that signs the back end's certificate");
}

bool BackendStartup::CheckOptions(std::string& error) {
  const auto& options = eng::LaunchOptions::Get();
  if (auto base = options.Value("--backend")) {
    std::string why;
    if (!ZovNetwork::BackendSettings::IsUsableBase(*base, &why)) {
      error = "--backend needs an https address, or http to this machine (" + why + "), not '" + *base + "'";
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

void BackendStartup::Begin(const eng::RuntimeConfig& config) {
  static bool begun = false;
  if (begun) return;
  begun = true;
  auto& settings = ZovNetwork::BackendSettings::Current();
  ZovNetwork::BackendSettings::Reset();
  if (!config.dataDir.empty()) {
    const std::string file = (std::filesystem::path(config.dataDir) / ZovNetwork::BackendSettings::kFileName).string();
    settings.OverlayFile(file);
    ZovLaunch::GameSetupConfig::UseSettingsFile(file);
  }
  const auto& options = eng::LaunchOptions::Get();
  if (auto base = options.Value("--backend")) {
    settings.developmentBase = *base;
    settings.productionBase = *base;
  }
  if (auto ca = options.Value("--backend-ca")) settings.caFile = *ca;
  eng::HttpClient::SetCaFile(settings.caFile);
  if (config.fakeClock) eng::HttpClient::InstallFakeClockSettle();
  ZovClient::Client::SetClientName(ZovLaunch::GameSetupConfig::BuiltIn().ClientName);
  ZovLaunch::ZovAppLaunchControl::Instance().StartLaunch(nullptr);
}
