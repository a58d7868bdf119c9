#pragma once
#include <vector>

class RandomUtils {
 public:
  // An int from 4 cryptographically random bytes.
  static int GetRandomSeed();
  // An index drawn in proportion to its weight; -1 when no weight is above 0.
  static int RandWeight(const std::vector<int>& weights);
};
