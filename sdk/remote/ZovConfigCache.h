#pragma once
// The remote configuration of the last login reply; the defaults until one
// arrives. Nothing here is saved: the launch control stores the switches.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ports/IRemoteSwitchDefaults.h"
#include "sdk/remote/ZovRemoteConfig.h"
#include "core/singleton/SingletonClass.h"

namespace ZovClient {

class ZovConfigCache : public SingletonClass<ZovConfigCache>, public IRemoteSwitchDefaults {
 public:
  static constexpr const char* ZovMessageSetConfig = "set_config";
  using Observer = std::function<void()>;

  ZovRemoteConfig config;

  ZovRemoteConfig& RemoteConfig() { return config; }
  // The switches of the last login reply: what Global::RemoteConfig falls back to.
  ZovSwitcherConfig& DefaultSwitches() override { return config.switchers_config; }
  // A null record is ignored.
  void ReloadConfig(const ZovRemoteConfig* theConfig);
  // Handler of "set_config"; an unreadable text is logged and changes nothing.
  std::string setConfig(const std::string& configJson);
  uint64_t AddConfigReLoadedObserver(Observer observer);
  void RemoveConfigReLoadedObserver(uint64_t token);

 private:
  std::vector<std::pair<uint64_t, Observer>> configReLoadedObservers_;
  uint64_t nextToken_ = 1;
};

}  // namespace ZovClient
