#include "sdk/launch/GameSetupConfig.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <type_traits>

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

namespace {

struct BuiltInState {
  std::optional<GameSetupConfig> config;
  std::string readFrom;
  std::string settingsFile;
};

BuiltInState& State() {
  static BuiltInState state;
  return state;
}

}  // namespace

const GameSetupConfig& GameSetupConfig::BuiltIn() {
  auto& state = State();
  const std::string root = eng::BuiltinResources::Root();
  if (!state.config || state.readFrom != root) {
    state.config.emplace(kAndroidConfigName);
    state.readFrom = root;
    if (!state.settingsFile.empty()) state.config->OverlayFile(state.settingsFile);
  }
  return *state.config;
}

bool GameSetupConfig::UseSettingsFile(const std::string& path) {
  auto& state = State();
  state.settingsFile = path;
  state.config.emplace(kAndroidConfigName);
  state.readFrom = eng::BuiltinResources::Root();
  return path.empty() || state.config->OverlayFile(path);
}

bool GameSetupConfig::OverlayFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::json::Json doc;
  try {
    doc = eng::json::Json::parse(text);
  } catch (const eng::json::Json::exception&) {
    // The parser's message quotes what it read, which may be a key: not logged.
    Log()->error("{} is not JSON; the built-in set-up values stand", path);
    return false;
  }
  if (!doc.is_object()) {
    Log()->error("{} is not a JSON object; the built-in set-up values stand", path);
    return false;
  }
  bool clean = true;
  auto take = [&](const char* name, auto& field) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    using Field = std::decay_t<decltype(field)>;
    const bool fits = std::is_same_v<Field, bool> ? it->is_boolean() : it->is_string();
    if (!fits) {
      Log()->error("{}: {} is of the wrong kind and is skipped", path, name);
      clean = false;
      return;
    }
    field = it->template get<Field>();
  };
  Fields(take);
  return clean;
}

}  // namespace ZovLaunch
