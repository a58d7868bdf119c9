/*
 * Draws each letter separately and evenly from the random device; a length of zero or less gives
 * an empty string.
 */
#include "sdk/events/RandomStrUtils.h"

#include <random>

namespace ZovEventSystem {

std::string RandomStrUtils::GenerateRandomString(int length) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, 25);
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(kLetters[pick(device)]);
  return out;
}

}  // namespace ZovEventSystem
