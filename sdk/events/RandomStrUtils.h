#pragma once
// Random lower-case letters for the event library's ids, drawn from the
// system's random device.
#include <string>

namespace ZovEventSystem {

class RandomStrUtils {
 public:
  static std::string GenerateRandomString(int length);
};

}  // namespace ZovEventSystem
