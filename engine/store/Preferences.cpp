/*
 * Passes typed reads and writes through to the one process store and holds no state of its own. A
 * read goes straight to the store; a write changes the store first and then asks it to save.
 * Nothing here opens the store, so that has to happen before values on disk can be read.
 */
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoredArrays.h"

namespace eng {
namespace {

using Kind = KeyValueStore::Kind;

KeyValueStore& Store() { return KeyValueStore::Get(); }

// The result is dropped: after a failed save the change stays pending in the store, and the next
// write here tries it again.
void SaveNow() { Store().Save(); }

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }

void Preferences::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
  SaveNow();
}

bool Preferences::GetBool(std::string_view key, bool fallback) {
  // A bool is the int 1 or 0; any other int reads as true.
  // Two different defaults tell "holds an int" apart from "holds something else".
  int a = Store().GetInt(key, 0);
  // A missing key gives a = 0 and b = 1, and so does a stored string, so the fallback is returned.
  // A stored 5 gives 5 both times and reads as true.
  int b = Store().GetInt(key, 1);
  if (a != b) return fallback;
  return a != 0;
}

// Saved by SetInt, so no SaveNow is needed here.
void Preferences::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return Store().GetString(key, fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
  SaveNow();
}

std::vector<int> Preferences::GetIntArray(std::string_view key, const std::vector<int>& fallback) {
  std::vector<int> out;
  // When Read fails, whatever is in out is discarded and the caller gets the whole fallback.
  return StoredArrays::Read(Store(), key, out) ? out : fallback;
}

void Preferences::SetIntArray(std::string_view key, const std::vector<int>& value) {
  StoredArrays::Write(Store(), key, value);
  SaveNow();
}

std::vector<std::string> Preferences::GetStringArray(std::string_view key, const std::vector<std::string>& fallback) {
  std::vector<std::string> out;
  return StoredArrays::Read(Store(), key, out) ? out : fallback;
}

void Preferences::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
  StoredArrays::Write(Store(), key, value);
  SaveNow();
}

bool Preferences::Has(std::string_view key) { return Store().Has(key); }

void Preferences::Delete(std::string_view key) {
  Store().Delete(key);
  SaveNow();
}

std::string Preferences::GetObjectText(std::string_view key) {
  std::string text;
  // Empty text means no object here; GetObject relies on that to return false before parsing.
  return Store().GetText(key, Kind::Object, text) ? text : std::string();
}

void Preferences::SetObjectText(std::string_view key, std::string_view json) {
  Store().SetText(key, Kind::Object, json);
  SaveNow();
}

}  // namespace eng
