#pragma once
// The event library's small key-value store over the settings store: ints and
// bools as ints (true 1), floats as floats, texts, doubles and 64-bit numbers
// as texts, each Save followed by a save of the store. Reads go by the type
// asked for: int, float and text the same kinds with the given default, bool
// true only for a stored 1; doubles and 64-bit numbers come back only as text.
// Keys are used as given.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/singleton/SingletonClass.h"

namespace ZovEventSystem::Utils {

enum class LocalizationType { PlayerPrefbs = 0, LocalFiled = 1, SQLite = 2 };

// One storage kind: a typed read and a typed write per supported type.
class ILocalization {
 public:
  virtual ~ILocalization() = default;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  // A null default gives null for a missing key.
  virtual std::optional<std::string> GetString(const std::string& key, std::optional<std::string> defaultValue) = 0;
  virtual void SaveInt(const std::string& key, int value) = 0;
  virtual void SaveBool(const std::string& key, bool value) = 0;
  virtual void SaveFloat(const std::string& key, float value) = 0;
  virtual void SaveText(const std::string& key, const std::string& value) = 0;
  // A type the kind does not write: only the store is saved.
  virtual void SaveNothing() = 0;
};

class LocalizationPrefsStore : public ILocalization {
 public:
  int GetInt(const std::string& key, int defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  std::optional<std::string> GetString(const std::string& key, std::optional<std::string> defaultValue) override;
  void SaveInt(const std::string& key, int value) override;
  void SaveBool(const std::string& key, bool value) override;
  void SaveFloat(const std::string& key, float value) override;
  void SaveText(const std::string& key, const std::string& value) override;
  void SaveNothing() override;

  // The key itself for common data; else "app_<key>_<scene name>".
  static std::string GetCurrenLevelKey(const std::string& key, bool isCommonData);
};

class LocalizationHelper : public SingletonClass<LocalizationHelper> {
 public:
  LocalizationHelper();

  template <class T>
  T Get(const std::string& key, T defaultValue) {
    if constexpr (std::is_same_v<T, bool>) {
      return store_->GetBool(Key(key), defaultValue);
    } else if constexpr (std::is_same_v<T, int>) {
      return store_->GetInt(Key(key), defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return store_->GetFloat(Key(key), defaultValue);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return store_->GetString(Key(key), defaultValue).value_or(std::string());
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      return store_->GetString(Key(key), defaultValue);
    } else {
      // Doubles and 64-bit numbers are kept as text and read back only as text.
      return defaultValue;
    }
  }

  template <class T>
  void Save(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      store_->SaveBool(Key(key), value);
    } else if constexpr (std::is_same_v<T, int>) {
      store_->SaveInt(Key(key), value);
    } else if constexpr (std::is_same_v<T, float>) {
      store_->SaveFloat(Key(key), value);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
      store_->SaveText(Key(key), value);
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int64_t>) {
      store_->SaveText(Key(key), TextOf(value));
    } else {
      store_->SaveNothing();
    }
  }

  LocalizationType Type() const { return LocalizationType::PlayerPrefbs; }

 private:
  static std::string Key(const std::string& key) { return LocalizationPrefsStore::GetCurrenLevelKey(key, true); }
  // Locale-free decimal text: shortest round trip for doubles.
  static std::string TextOf(double value);
  static std::string TextOf(int64_t value);

  std::unique_ptr<ILocalization> store_;
};

}  // namespace ZovEventSystem::Utils
