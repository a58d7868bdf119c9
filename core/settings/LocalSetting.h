#pragma once
// Typed facade over the key-value settings store, the game's one road into it.
// Setters never save: a value is seen by every later read at once and reaches
// the disk with the next Save (the caller's, where its data must survive a kill,
// or the store's own on pause and quit). Bools are stored as the ints 1 and 0;
// objects as JSON text; arrays and records in the store's own kinds for them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonBinding.h"

class LocalSetting {
 public:
  static void Save();
  static bool Has(std::string_view key);
  // The key holds a value stored as an int (or a float), not another kind.
  static bool HasInt(std::string_view key);
  static bool HasFloat(std::string_view key);
  static void Remove(std::string_view key);

  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool val);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int val);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float val);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view val);

  // A key holding another kind (or a damaged array, logged) gives defaultValue.
  static std::vector<int> GetIntArray(std::string_view key, const std::vector<int>& defaultValue = {});
  static void SetIntArray(std::string_view key, const std::vector<int>& val);
  static std::vector<std::string> GetStringArray(std::string_view key,
                                                 const std::vector<std::string>& defaultValue = {});
  static void SetStringArray(std::string_view key, const std::vector<std::string>& val);

  // Records (types with Fields, see JsonBinding.h) as JSON text in the store's
  // record kind, where the player's records have always been kept. False, out
  // untouched, when the key holds no record or a text that is not a T's.
  template <class T>
  static bool GetRecord(std::string_view key, T& out) {
    std::string text;
    if (!GetRecordText(key, text)) return false;
    T parsed = out;
    if (!eng::json::FromJson(text, parsed)) return false;
    out = std::move(parsed);
    return true;
  }
  template <class T>
  static void SetRecord(std::string_view key, const T& value) {
    SetRecordText(key, eng::json::ToJson(value));
  }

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
  static bool GetRecordText(std::string_view key, std::string& out);
  static void SetRecordText(std::string_view key, std::string_view json);
};
