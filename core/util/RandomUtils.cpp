/*
 * Draws seeds from OpenSSL, falling back to std::random_device, and seeds a fresh generator for
 * each weighted pick.
 */
#include "core/util/RandomUtils.h"

#include <cstring>
#include <random>

#include <openssl/rand.h>

int RandomUtils::GetRandomSeed() {
  unsigned char bytes[4] = {};
  if (RAND_bytes(bytes, 4) != 1) {
    std::random_device device;
    unsigned v = device();
    std::memcpy(bytes, &v, 4);
  }
  int seed = 0;
  std::memcpy(&seed, bytes, 4);
  return seed;
}

int RandomUtils::RandWeight(const std::vector<int>& weights) {
  long long total = 0;
  for (int w : weights) total += w > 0 ? w : 0;
  if (total <= 0) return -1;
  std::mt19937 random(static_cast<unsigned>(GetRandomSeed()));
  long long draw = std::uniform_int_distribution<long long>(0, total - 1)(random);
  // Weights {2, 0, 3} allow draws 0 to 4; draw 3 drops to 1 after index 0 and lands on index 2.
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    if (draw < weights[i]) return static_cast<int>(i);
    draw -= weights[i];
  }
  return -1;
}
