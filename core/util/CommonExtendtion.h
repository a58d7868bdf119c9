/*
 * Wraps the usual map operations so that callers test an optional instead of comparing iterators.
 * Values come back as copies and stay valid after the map changes.
 */
#pragma once
// Map helpers; a missing map (null) reads as empty.
#include <optional>
#include <vector>

class CommonExtendtion {
 public:
  template <class M, class K, class V>
  static void SetValue(M& map, const K& key, V value) {
    // Overwrites a present key; a new one is default-constructed first, so the mapped type needs a
    // default constructor.
    map[key] = std::move(value);
  }
  template <class M, class K>
  static std::optional<typename M::mapped_type> GetValue(const M* map, const K& key) {
    if (!map || map->empty()) return std::nullopt;
    auto it = map->find(key);
    if (it == map->end()) return std::nullopt;
    return it->second;
  }
  template <class M>
  static std::optional<std::vector<typename M::mapped_type>> GetValues(const M* map) {
    // An empty map gives none, so a returned list holds at least one value.
    if (!map || map->empty()) return std::nullopt;
    std::vector<typename M::mapped_type> values;
    for (const auto& [k, v] : *map) values.push_back(v);
    return values;
  }
  // Over copies, so the action may change the map.
  template <class M, class F>
  static void Foreach(const M* map, F action) {
    if (!map) return;
    std::vector<std::pair<typename M::key_type, typename M::mapped_type>> copy(map->begin(), map->end());
    for (auto& [k, v] : copy) action(k, v);
  }
};
