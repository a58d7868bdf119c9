/*
 * Turns int and string arrays into JSON text for the key-value store and back. Both Read overloads
 * pass a per-item check to one shared template, which fetches the text, parses it and fills a
 * separate vector, so the caller's vector changes only once the whole array has passed. Write puts
 * the text under the matching array kind.
 */
#include "engine/store/StoredArrays.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng::StoredArrays {
namespace {

using Kind = KeyValueStore::Kind;
using Json = nlohmann::ordered_json;

Logger& Log() {
  static Logger log = GetLogger("Preferences");
  return log;
}

// Reads a JSON array stored under key whose every item passes check.
template <class T, class Check>
bool ReadArray(const KeyValueStore& store, std::string_view key, Kind kind, Check check, std::vector<T>& out) {
  std::string text;
  if (!store.GetText(key, kind, text)) return false;
  // With exceptions turned off, damaged text comes back as a discarded value, which the next test
  // catches.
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

bool Read(const KeyValueStore& store, std::string_view key, std::vector<int>& out) {
  auto isInt = [](const Json& e) {
    if (!e.is_number_integer()) return false;
    // The range test runs on 64 bits, so 2147483648 is refused instead of wrapping to a negative
    // int.
    auto v = e.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
  };
  return ReadArray<int>(store, key, Kind::IntArray, isInt, out);
}

bool Read(const KeyValueStore& store, std::string_view key, std::vector<std::string>& out) {
  auto isString = [](const Json& e) { return e.is_string(); };
  return ReadArray<std::string>(store, key, Kind::StringArray, isString, out);
}

void Write(KeyValueStore& store, std::string_view key, const std::vector<int>& value) {
  store.SetText(key, Kind::IntArray, Json(value).dump());
}

void Write(KeyValueStore& store, std::string_view key, const std::vector<std::string>& value) {
  // By default dump throws on invalid UTF-8; the replace handler writes U+FFFD instead, so such a
  // string reads back changed.
  store.SetText(key, Kind::StringArray, Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace eng::StoredArrays
