#pragma once
// The HTTP client settings the client API's network manager applies.
#include <cstdint>

namespace ZovNetwork {

struct NetworkConst {
  static constexpr uint8_t MaxConnectionPerServer = 3;
  static constexpr double RequestTimeout = 10;     // seconds
  static constexpr double ConnectionTimeout = 10;  // seconds
};

}  // namespace ZovNetwork
