/*
 * Maps typed reads and writes onto the settings store, whose own kinds here are int, float and
 * text. The helper picks a store method from the C++ type at compile time, and this store object
 * turns it into setting calls. A value must be read with the type it was saved with.
 */
#include "sdk/events/LocalizationHelper.h"

#include <charconv>

#include "core/settings/LocalSetting.h"
#include "engine/scene/World.h"

namespace ZovEventSystem::Utils {

int LocalizationPrefsStore::GetInt(const std::string& key, int defaultValue) {
  return LocalSetting::GetInt(key, defaultValue);
}

bool LocalizationPrefsStore::GetBool(const std::string& key, bool defaultValue) {
  // HasInt separates a missing key from a stored 0; once an int is stored the default no longer
  // counts, and a stored 2 reads as false.
  return LocalSetting::HasInt(key) ? LocalSetting::GetInt(key, 0) == 1 : defaultValue;
}

float LocalizationPrefsStore::GetFloat(const std::string& key, float defaultValue) {
  return LocalSetting::GetFloat(key, defaultValue);
}

std::optional<std::string> LocalizationPrefsStore::GetString(const std::string& key,
                                                             std::optional<std::string> defaultValue) {
  // Another kind under the key reads as the default, as a missing one: the
  // store answers its fallback then, so two different fallbacks tell.
  std::string text = LocalSetting::GetString(key, "");
  // A stored "" answers "" to both reads and is returned as such, while a stored "-" is not empty
  // and never reaches the second read.
  if (text.empty() && LocalSetting::GetString(key, "-") == "-") return defaultValue;
  return text;
}

void LocalizationPrefsStore::SaveInt(const std::string& key, int value) {
  LocalSetting::SetInt(key, value);
  LocalSetting::Save();
}

void LocalizationPrefsStore::SaveBool(const std::string& key, bool value) { SaveInt(key, value ? 1 : 0); }

void LocalizationPrefsStore::SaveFloat(const std::string& key, float value) {
  LocalSetting::SetFloat(key, value);
  LocalSetting::Save();
}

void LocalizationPrefsStore::SaveText(const std::string& key, const std::string& value) {
  LocalSetting::SetString(key, value);
  LocalSetting::Save();
}

void LocalizationPrefsStore::SaveNothing() { LocalSetting::Save(); }

// For key "coins" in scene "Main" the result is "app_coins_Main", so the same key holds one value
// per scene.
std::string LocalizationPrefsStore::GetCurrenLevelKey(const std::string& key, bool isCommonData) {
  if (isCommonData) return key;
  return "app_" + key + "_" + eng::World::Get().SceneName();
}

LocalizationHelper::LocalizationHelper() : store_(std::make_unique<LocalizationPrefsStore>()) {}

std::string LocalizationHelper::TextOf(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the length must come from result.ptr.
  return std::string(buffer, result.ptr);
}

std::string LocalizationHelper::TextOf(int64_t value) { return std::to_string(value); }

}  // namespace ZovEventSystem::Utils
