#pragma once
// Field binding over nlohmann-json (ordered). A record lists its fields once:
//
//   struct PColor {
//     int r = 0, g = 0, b = 0, a = 255;
//     std::string note;  // run-time only
//     template <class V> void Fields(V& v) {
//       v("r", r); v("g", g); v("b", b); v("a", a);
//       v.Ignore("note", note);  // neither written nor read
//     }
//   };
//
// Written in declaration order; reading skips unknown keys, keeps the defaults of
// missing fields and of fields whose value has another kind, and reports
// malformed text as a clear error instead of throwing.
#include <limits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::json {

using Json = nlohmann::ordered_json;

template <class T, class = void>
struct HasFields : std::false_type {};

struct Writer;
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().template Fields<Writer>(std::declval<Writer&>()))>>
    : std::true_type {};

template <class T>
Json ToJsonValue(const T& value);
template <class T>
bool FromJsonValue(const Json& j, T& out);

struct Writer {
  Json* out;
  template <class T>
  void operator()(const char* name, const T& value) {
    (*out)[name] = ToJsonValue(value);
  }
  template <class T>
  void Ignore(const char*, const T&) {}
};

struct Reader {
  const Json* in;
  template <class T>
  void operator()(const char* name, T& value) {
    auto it = in->find(name);
    if (it == in->end() || it->is_null()) return;  // missing: keep the default
    T parsed = value;
    if (FromJsonValue(*it, parsed)) value = std::move(parsed);
  }
  template <class T>
  void Ignore(const char*, T&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Json ToJsonValue(const T& value) {
  if constexpr (HasFields<T>::value) {
    Json j = Json::object();
    Writer w{&j};
    const_cast<T&>(value).Fields(w);
    return j;
  } else if constexpr (IsVector<T>::value) {
    Json j = Json::array();
    for (const auto& item : value) j.push_back(ToJsonValue(item));
    return j;
  } else if constexpr (IsStringMap<T>::value) {
    Json j = Json::object();
    for (const auto& [k, v] : value) j[k] = ToJsonValue(v);
    return j;
  } else if constexpr (IsOptional<T>::value) {
    return value ? ToJsonValue(*value) : Json(nullptr);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else {
    return Json(value);
  }
}

template <class T>
bool FromJsonValue(const Json& j, T& out) {
  if constexpr (HasFields<T>::value) {
    if (!j.is_object()) return false;
    Reader r{&j};
    out.Fields(r);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return false;
    T items;
    for (const auto& e : j) {
      typename T::value_type item{};
      if (!FromJsonValue(e, item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return false;
    T items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      if (!FromJsonValue(it.value(), item)) return false;
      items[it.key()] = std::move(item);
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type item{};
    if (!FromJsonValue(j, item)) return false;
    out = std::move(item);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    if (!j.is_number_integer()) return false;
    out = static_cast<T>(j.get<std::underlying_type_t<T>>());
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    // A number that does not fit the field keeps the default rather than wrapping.
    if (j.is_number_unsigned()) {
      auto v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_integer()) {
      auto v = j.get<long long>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) return false;
      } else {
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max())) {
          return false;
        }
      }
      out = static_cast<T>(v);
      return true;
    }
    // A whole float (3.0) fills an integer field; a fraction does not.
    if (j.is_number_float()) {
      double d = j.get<double>();
      // The upper bound is exclusive: max() rounds up to a power of two as a double.
      if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d < static_cast<double>(std::numeric_limits<T>::max())) ||
          std::trunc(d) != d) {
        return false;
      }
      out = static_cast<T>(d);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return false;
    out = static_cast<T>(j.get<double>());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  } else {
    out = j.get<T>();
    return true;
  }
}

// Text that is not valid UTF-8 is written with replacement characters rather than throwing.
template <class T>
std::string ToJson(const T& value, int indent = -1) {
  return ToJsonValue(value).dump(indent, ' ', false, Json::error_handler_t::replace);
}

// False with a message in error when the text is not JSON or not the record's shape.
// On failure out keeps what it held before.
template <class T>
bool FromJson(const std::string& text, T& out, std::string* error = nullptr) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = std::string("malformed JSON text: ") + e.what();
    return false;
  }
  try {
    T parsed = out;
    if (!FromJsonValue(j, parsed)) {
      if (error) *error = "JSON value does not have the record's shape";
      return false;
    }
    out = std::move(parsed);
  } catch (const Json::exception& e) {
    if (error) *error = std::string("JSON value does not have the record's shape: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace eng::json
