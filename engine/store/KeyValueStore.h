#pragma once
// The key-value settings store over SQLite: int, float and string values, one
// value per key. Values set are visible at once; Save commits them in one
// transaction, so a crash loses only what was not saved and never corrupts the
// file. The runtime also saves on pause and on an orderly quit. Reading a key as
// another kind gives the caller's default.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonBinding.h"

namespace eng {

class KeyValueStore {
 public:
  // The process store; Open it once the data folder is known.
  static KeyValueStore& Get();

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (or creates) the store file. A store already open on another file is
  // saved and closed first; opening the file already open changes nothing. A
  // damaged file has every row that still reads rescued into a fresh store that
  // takes its place; the damaged file is kept aside as filePath + ".corrupt-N"
  // (the newest few are kept). False when the file cannot be opened now (locked
  // by another program): values are then kept in memory and each save tries
  // to open it again, then writes them.
  bool Open(const std::string& filePath);
  void Close();  // saves first
  bool IsOpen() const;
  const std::string& FilePath() const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // A stored number outside the 32-bit range gives the fallback, logged.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  void DeleteAll();
  // Commits every change since the last save in one transaction. On failure the
  // changes stay pending and the next Save tries again; the first failure of a
  // run is logged at error level, with the file, even with logging off. A save
  // that meets a damaged file checks it and rescues its rows (see Open).
  bool Save();
  // How long opening and saving wait for another program's lock (default 2 s).
  void SetBusyTimeout(int milliseconds);
  bool HasUnsavedChanges() const;

  // Hooks Save into the runtime's pause and quit notices (of the process store).
  static void SaveOnPauseAndQuit();

  // Kinds as stored; the typed preferences keep arrays and objects apart from
  // plain strings so that reading one as the other gives the default.
  enum class Kind { Int = 1, Float = 2, String = 3, IntArray = 4, StringArray = 5, Object = 6 };
  void SetText(std::string_view key, Kind kind, std::string_view text);
  // The text of a key stored with exactly that kind, else empty.
  bool GetText(std::string_view key, Kind kind, std::string& out) const;

  // Tests: called inside Save's transaction after each row is written, to stand
  // in for a crash half-way through a save.
  void SetSaveProbe(std::function<void(size_t rowsWritten)> probe);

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
  // A record with Fields(v) (JsonBinding.h); false, out untouched, when the key holds
  // no object or a text that is not the record's JSON.
  template <class T>
  static bool GetObject(std::string_view key, T& out) {
    std::string text = GetObjectText(key);
    if (text.empty()) return false;
    T parsed = out;
    if (!json::FromJson(text, parsed)) return false;
    out = std::move(parsed);
    return true;
  }
  template <class T>
  static void SetObject(std::string_view key, const T& value) {
    SetObjectText(key, json::ToJson(value));
  }
};

}  // namespace eng
