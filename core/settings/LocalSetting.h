#pragma once
// Typed facade over the key-value settings store. Setters never save: a value is
// seen by every later read at once and reaches the disk with the store's next
// Save. Bools are stored as the ints 1 and 0; objects as JSON text.
#include <string>
#include <string_view>

#include "engine/json/JsonBinding.h"

class LocalSetting {
 public:
  static void Save();
  static bool Has(std::string_view key);
  static void Remove(std::string_view key);

  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool val);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int val);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float val);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view val);

  template <class T>
  static void SetObject(std::string_view key, const T& obj) {
    SetString(key, eng::json::ToJson(obj));
  }

  // False (with the reason in error) when the key is empty or its text is not a T.
  template <class T>
  static bool TryGetObject(std::string_view key, T& out, std::string* error = nullptr) {
    if (!Has(key)) {
      if (error) *error = "no value stored";
      return false;
    }
    T parsed{};
    if (!eng::json::FromJson(GetString(key), parsed, error)) return false;
    out = std::move(parsed);
    return true;
  }

  // A missing key gives defaultValue; a stored text that is not a T is logged and
  // gives defaultValue too, and stays in the store untouched.
  template <class T>
  static T GetObject(std::string_view key, T defaultValue) {
    if (!Has(key)) return defaultValue;
    std::string error;
    T parsed{};
    if (!eng::json::FromJson(GetString(key), parsed, &error)) {
      ReportUnreadableObject(key, error);
      return defaultValue;
    }
    return parsed;
  }

 private:
  static void ReportUnreadableObject(std::string_view key, const std::string& error);
};
