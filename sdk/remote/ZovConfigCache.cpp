/*
 * Parses configuration text into a temporary record, copies it over the cached one and then runs
 * the observers in the order they were added. Text and ready-made records both end in
 * ReloadConfig, which replaces config first, so observers already read the new values.
 */
#include "sdk/remote/ZovConfigCache.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace ZovClient {
namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovConfigCache");
  return log;
}
}  // namespace

void ZovConfigCache::ReloadConfig(const ZovRemoteConfig* theConfig) {
  if (!theConfig) return;
  config = *theConfig;
  Log()->info("did reload config");
  // An observer removed during the round is therefore still called in it, and one added waits for
  // the next.
  auto observers = configReLoadedObservers_;  // an observer may remove itself
  for (auto& [token, observer] : observers) {
    if (observer) observer();
  }
}

std::string ZovConfigCache::setConfig(const std::string& configJson) {
  Log()->info("Did Set Config {}", configJson);
  // Parsed apart from config, so a text that fails halfway leaves the cached values untouched.
  ZovRemoteConfig parsed;
  std::string error;
  if (!eng::json::FromJson(configJson, parsed, &error)) {
    Log()->error("config text cannot be read: {}", error);
  } else {
    ReloadConfig(&parsed);
  }
  return "complete";
}

uint64_t ZovConfigCache::AddConfigReLoadedObserver(Observer observer) {
  uint64_t token = nextToken_++;
  configReLoadedObservers_.emplace_back(token, std::move(observer));
  return token;
}

void ZovConfigCache::RemoveConfigReLoadedObserver(uint64_t token) {
  auto& list = configReLoadedObservers_;
  list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& e) { return e.first == token; }), list.end());
}

}  // namespace ZovClient
