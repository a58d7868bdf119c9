/*
 * Declares the command-line options for the outside services and reports bad values. CheckOptions
 * stops at the first bad one, in the order attribution kind, delay, back end, events, CA file, and
 * leaves one message in error. It keeps none of the parsed values: ServiceSettings parses the
 * attribution options again with the same helpers when it applies them, so both places accept the
 * same text.
 */
#include "app/startup/BackendStartup.h"

#include <filesystem>

#include "app/setup/ServiceSettings.h"
#include "engine/app/LaunchOptions.h"
#include "engine/services/AttributionSdkStandIn.h"
#include "sdk/network/BackendSettings.h"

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
  // The 0.3 here, like Organic above, repeats a starting value in ServiceSettings::ApplyOnce;
  // change both together or the help text will be wrong.
  options.Define("--attribution-delay", "S", "seconds until the attribution stand-in answers (default 0.3)");
}

// Options that were not given are skipped, so a run without them returns true. The error text is
// written only when the result is false.
bool BackendStartup::CheckOptions(std::string& error) {
  const auto& options = eng::LaunchOptions::Get();
  eng::AttributionSdkStandIn::Outcome outcome;
  // The parser needs somewhere to write, but only its verdict on the word is used here.
  if (auto kind = options.Value("--attribution"); kind && !eng::AttributionSdkStandIn::ParseOutcome(*kind, outcome)) {
    error = "--attribution needs Organic, Non-organic, never or fail, not '" + *kind + "'";
    return false;
  }
  double delay = 0;
  // For example 1.5 passes, while 4000 is over the limit and is refused.
  if (auto seconds = options.Value("--attribution-delay"); seconds && !ServiceSettings::ParseAttributionDelay(*seconds, delay)) {
    error = "--attribution-delay needs seconds from 0 to 3600, not '" + *seconds + "'";
    return false;
  }
  if (auto base = options.Value("--backend")) {
    // The check fills in the reason, which the message quotes next to the rejected address.
    std::string why;
    if (!ZovNetwork::BackendSettings::IsUsableBase(*base, &why)) {
      error = "--backend needs an https address, or http to this machine (" + why + "), not '" + *base + "'";
      return false;
    }
  }
  // Held to the same rule as --backend. When --events is absent the event hosts take the --backend
  // address, which has passed the check above.
  if (auto base = options.Value("--events")) {
    std::string why;
    if (!ZovNetwork::BackendSettings::IsUsableBase(*base, &why)) {
      error = "--events needs an https address, or http to this machine (" + why + "), not '" + *base + "'";
      return false;
    }
  }
  if (auto ca = options.Value("--backend-ca")) {
    // With an error_code the file test returns false instead of throwing when the path can't be
    // looked up. A directory or a missing file is refused too; the contents are not read here.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*ca, ec)) {
      error = "--backend-ca needs a readable PEM file, not '" + *ca + "'";
      return false;
    }
  }
  return true;
}
