#pragma once
// Sets a key's value in a map, adding the key when it is absent.
namespace Zov::Utils {

struct DictionaryUtils {
  template <class Map, class Key, class Value>
  static void UpdateDic(Map& map, const Key& key, const Value& value) {
    map[key] = value;
  }
};

}  // namespace Zov::Utils
