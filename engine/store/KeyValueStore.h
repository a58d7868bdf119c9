#pragma once
// The key-value settings store over SQLite: int, float and string values, one
// value per key. Values set are visible at once; Save commits them in one
// transaction, so a crash loses only what was not saved and never corrupts the
// file. The runtime also saves on pause and on an orderly quit. Reading a key as
// another kind gives the caller's default.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  // The process store; Open it once the data folder is known.
  static KeyValueStore& Get();

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (or creates) the store file; unsaved values of a previous file are dropped.
  bool Open(const std::string& filePath);
  void Close();  // saves first
  bool IsOpen() const;
  const std::string& FilePath() const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  void DeleteAll();
  // Commits every change since the last save in one transaction.
  bool Save();

  // Hooks Save into the runtime's pause and quit notices.
  static void SaveOnPauseAndQuit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Typed preferences over the key-value store; every write saves at once.
// Arrays and objects are stored as JSON text.
class Preferences {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static bool GetBool(std::string_view key, bool fallback = false);
  static void SetBool(std::string_view key, bool value);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetString(std::string_view key, std::string_view value);
  static std::vector<int> GetIntArray(std::string_view key, const std::vector<int>& fallback = {});
  static void SetIntArray(std::string_view key, const std::vector<int>& value);
  static std::vector<std::string> GetStringArray(std::string_view key, const std::vector<std::string>& fallback = {});
  static void SetStringArray(std::string_view key, const std::vector<std::string>& value);
  static bool Has(std::string_view key);
  static void Delete(std::string_view key);
  // Objects as JSON text through eng::json (see JsonBinding.h).
  static std::string GetObjectText(std::string_view key);
  static void SetObjectText(std::string_view key, std::string_view json);
};

}  // namespace eng
