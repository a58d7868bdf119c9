/*
 * Keeps one process-wide set-up configuration, built from the named asset with an optional
 * settings object laid over it. The Use methods replace or clear the remembered settings and
 * rebuild at once, while BuiltIn rebuilds only when it has to and otherwise returns what is there.
 * Overlay does its work through Fields, so a value can be overridden only if it is listed there.
 */
#include "sdk/launch/GameSetupConfig.h"

#include <optional>
#include <type_traits>

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "sdk/network/SettingsFile.h"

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
  // The settings file's object and where it came from (for log lines).
  std::optional<eng::json::Json> settings;
  std::string settingsSource;
};

BuiltInState& State() {
  static BuiltInState state;
  return state;
}

}  // namespace

// The result refers to shared state that a later rebuild replaces, so don't hold on to references
// to its strings across a Use call or a change of content folder.
const GameSetupConfig& GameSetupConfig::BuiltIn() {
  auto& state = State();
  const std::string root = eng::BuiltinResources::Root();
  if (!state.config || state.readFrom != root) {
    state.config.emplace(kAndroidConfigName);
    state.readFrom = root;
    // A rebuild starts from the bare asset, so without this step a change of content folder would
    // drop the settings in use.
    if (state.settings) state.config->Overlay(*state.settings, state.settingsSource);
  }
  return *state.config;
}

bool GameSetupConfig::UseSettingsFile(const std::string& path) {
  if (path.empty()) {
    UseNoSettings();
    return true;
  }
  const auto doc = ZovNetwork::ReadSettingsObject(path, "set-up values");
  // An unreadable file also clears settings taken earlier; they don't stay in force.
  if (!doc) {
    UseNoSettings();
    return false;
  }
  return UseSettings(*doc, path);
}

bool GameSetupConfig::UseSettings(const eng::json::Json& settings, const std::string& source) {
  auto& state = State();
  state.settings = settings;
  state.settingsSource = source;
  // Starts from a fresh asset, so a value set by the previous settings and absent from the new
  // ones goes back to the asset's.
  state.config.emplace(kAndroidConfigName);
  state.readFrom = eng::BuiltinResources::Root();
  return state.config->Overlay(settings, source);
}

void GameSetupConfig::UseNoSettings() {
  auto& state = State();
  state.settings.reset();
  state.settingsSource.clear();
  state.config.emplace(kAndroidConfigName);
  state.readFrom = eng::BuiltinResources::Root();
}

bool GameSetupConfig::OverlayFile(const std::string& path) {
  const auto doc = ZovNetwork::ReadSettingsObject(path, "set-up values");
  return doc && Overlay(*doc, path);
}

// Each member stands alone: {"ClientName":"A","InDebugMode":"yes"} sets the name, leaves the flag
// as it was and returns false.
bool GameSetupConfig::Overlay(const eng::json::Json& doc, const std::string& source) {
  bool clean = true;
  auto take = [&](const char* name, auto& field) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    using Field = std::decay_t<decltype(field)>;
    // Any field that isn't bool is checked as text, so a field of a third type needs its own test
    // here. A JSON null fits neither and is refused.
    const bool fits = std::is_same_v<Field, bool> ? it->is_boolean() : it->is_string();
    if (!fits) {
      Log()->error("{}: {} is of the wrong kind and is skipped", source, name);
      clean = false;
      return;
    }
    field = it->template get<Field>();
  };
  Fields(take);
  return clean;
}

}  // namespace ZovLaunch
