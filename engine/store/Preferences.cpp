#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {

using Kind = KeyValueStore::Kind;
using Json = nlohmann::ordered_json;

Logger& Log() {
  static Logger log = GetLogger("Preferences");
  return log;
}

KeyValueStore& Store() { return KeyValueStore::Get(); }

void SaveNow() { Store().Save(); }

// Reads a JSON array stored under key whose every item passes check; false when
// the key holds no such array (a damaged text is logged).
template <class T, class Check>
bool ReadArray(std::string_view key, Kind kind, Check check, std::vector<T>& out) {
  std::string text;
  if (!Store().GetText(key, kind, text)) return false;
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    Log()->error("preference '{}' holds a damaged array; using the default", key);
    return false;
  }
  std::vector<T> items;
  items.reserve(j.size());
  for (const auto& e : j) {
    if (!check(e)) {
      Log()->error("preference '{}' holds an array item of another kind; using the default", key);
      return false;
    }
    items.push_back(e.template get<T>());
  }
  out = std::move(items);
  return true;
}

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
  int b = Store().GetInt(key, 1);
  if (a != b) return fallback;
  return a != 0;
}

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
  auto isInt = [](const Json& e) {
    if (!e.is_number_integer()) return false;
    auto v = e.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
  };
  return ReadArray<int>(key, Kind::IntArray, isInt, out) ? out : fallback;
}

void Preferences::SetIntArray(std::string_view key, const std::vector<int>& value) {
  Store().SetText(key, Kind::IntArray, Json(value).dump());
  SaveNow();
}

std::vector<std::string> Preferences::GetStringArray(std::string_view key, const std::vector<std::string>& fallback) {
  std::vector<std::string> out;
  auto isString = [](const Json& e) { return e.is_string(); };
  return ReadArray<std::string>(key, Kind::StringArray, isString, out) ? out : fallback;
}

void Preferences::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
  // Invalid UTF-8 must not throw out of a setter: replace it.
  Store().SetText(key, Kind::StringArray, Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
  SaveNow();
}

bool Preferences::Has(std::string_view key) { return Store().Has(key); }

void Preferences::Delete(std::string_view key) {
  Store().Delete(key);
  SaveNow();
}

std::string Preferences::GetObjectText(std::string_view key) {
  std::string text;
  return Store().GetText(key, Kind::Object, text) ? text : std::string();
}

void Preferences::SetObjectText(std::string_view key, std::string_view json) {
  Store().SetText(key, Kind::Object, json);
  SaveNow();
}

}  // namespace eng
