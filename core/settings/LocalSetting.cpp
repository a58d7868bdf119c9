#include "core/settings/LocalSetting.h"

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {
eng::KeyValueStore& Store() { return eng::KeyValueStore::Get(); }
}  // namespace

void LocalSetting::Save() { Store().Save(); }
bool LocalSetting::Has(std::string_view key) { return Store().Has(key); }
void LocalSetting::Remove(std::string_view key) { Store().Delete(key); }

bool LocalSetting::GetBool(std::string_view key, bool defaultValue) {
  if (!Store().Has(key)) return defaultValue;
  return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void LocalSetting::SetBool(std::string_view key, bool val) { Store().SetInt(key, val ? 1 : 0); }
int LocalSetting::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void LocalSetting::SetInt(std::string_view key, int val) { Store().SetInt(key, val); }
float LocalSetting::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void LocalSetting::SetFloat(std::string_view key, float val) { Store().SetFloat(key, val); }

std::string LocalSetting::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void LocalSetting::SetString(std::string_view key, std::string_view val) { Store().SetString(key, val); }

void LocalSetting::ReportUnreadableObject(std::string_view key, const std::string& error) {
  static eng::Logger log = eng::GetLogger("LocalSetting");
  log->error("stored object under '{}' cannot be read: {}", key, error);
}
