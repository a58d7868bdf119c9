/*
 * Forwards typed reads and writes to the single key-value store, adding only the conversions the
 * store lacks. Bools travel as ints, arrays go through StoredArrays, and records use the store's
 * Object kind as text. The templates in the header do the JSON work and call the private text
 * helpers here. Writes become durable only through Save.
 */
#include "core/settings/LocalSetting.h"

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoredArrays.h"

namespace {
eng::KeyValueStore& Store() { return eng::KeyValueStore::Get(); }
}  // namespace

void LocalSetting::Save() { Store().Save(); }
bool LocalSetting::Has(std::string_view key) { return Store().Has(key); }
// Asks for the value's text as that one kind and discards it; only whether the read succeeded
// matters.
bool LocalSetting::HasInt(std::string_view key) {
  std::string text;
  return Store().GetText(key, eng::KeyValueStore::Kind::Int, text);
}
bool LocalSetting::HasFloat(std::string_view key) {
  std::string text;
  return Store().GetText(key, eng::KeyValueStore::Kind::Float, text);
}
void LocalSetting::Remove(std::string_view key) { Store().Delete(key); }

bool LocalSetting::GetBool(std::string_view key, bool defaultValue) {
  if (!Store().Has(key)) return defaultValue;
  // Any non-zero int reads as true. The default is passed on as 1 or 0 in case GetInt has to fall
  // back to it.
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

std::vector<int> LocalSetting::GetIntArray(std::string_view key, const std::vector<int>& defaultValue) {
  std::vector<int> out;
  // Reading into a separate vector means a failed read never returns partly filled data; the
  // caller gets the default whole.
  return eng::StoredArrays::Read(Store(), key, out) ? out : defaultValue;
}

void LocalSetting::SetIntArray(std::string_view key, const std::vector<int>& val) {
  eng::StoredArrays::Write(Store(), key, val);
}

std::vector<std::string> LocalSetting::GetStringArray(std::string_view key,
                                                      const std::vector<std::string>& defaultValue) {
  std::vector<std::string> out;
  // A stored empty array that reads successfully is returned as empty, not replaced by the
  // default.
  return eng::StoredArrays::Read(Store(), key, out) ? out : defaultValue;
}

void LocalSetting::SetStringArray(std::string_view key, const std::vector<std::string>& val) {
  eng::StoredArrays::Write(Store(), key, val);
}

// Asks for the Object kind, whereas SetObject in the header writes plain strings. Records and
// objects are therefore separate routes: read a key back with the partner of the method that wrote
// it.
bool LocalSetting::GetRecordText(std::string_view key, std::string& out) {
  return Store().GetText(key, eng::KeyValueStore::Kind::Object, out);
}

void LocalSetting::SetRecordText(std::string_view key, std::string_view json) {
  Store().SetText(key, eng::KeyValueStore::Kind::Object, json);
}

// Kept out of the header so that its templates need no logging include. It only logs; GetObject
// then returns the default itself.
void LocalSetting::ReportUnreadableObject(std::string_view key, const std::string& error) {
  static eng::Logger log = eng::GetLogger("LocalSetting");
  log->error("stored object under '{}' cannot be read: {}", key, error);
}
