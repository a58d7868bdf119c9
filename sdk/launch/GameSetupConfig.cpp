#include "sdk/launch/GameSetupConfig.h"

#include <optional>

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"

namespace ZovLaunch {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameSetupConfig");
  return log;
}

}  // namespace

GameSetupConfig::GameSetupConfig(const std::string& configFileName) {
  auto asset = eng::BuiltinResources::Load<eng::TextAsset>(configFileName);
  if (!asset) {
    Log()->error("set-up asset {} is missing; every set-up value is empty", configFileName);
    return;
  }
  // The parser's message quotes the text it read, which may hold keys: not logged.
  if (!eng::json::FromJson(asset->text, *this)) {
    Log()->error("set-up asset {} is not a JSON object; every set-up value is empty", configFileName);
  }
}

const GameSetupConfig& GameSetupConfig::BuiltIn() {
  static std::optional<GameSetupConfig> config;
  static std::string readFrom;
  const std::string root = eng::BuiltinResources::Root();
  if (!config || readFrom != root) {
    config.emplace(kAndroidConfigName);
    readFrom = root;
  }
  return *config;
}

}  // namespace ZovLaunch
