#pragma once
#include <random>
#include <vector>

class MathUtil {
 public:
  // Each item goes in at a uniformly drawn position of the list built so far.
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& list) {
    static thread_local std::mt19937 random(std::random_device{}());
    std::vector<T> result;
    for (const auto& item : list) {
      std::uniform_int_distribution<size_t> at(0, result.size());
      result.insert(result.begin() + static_cast<long>(at(random)), item);
    }
    return result;
  }
};
