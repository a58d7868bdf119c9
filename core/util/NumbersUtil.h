#pragma once
#include <cstdint>
#include <string>

class NumbersUtil {
 public:
  // "#,0" below 100000; n / 1000 with "K" up to 999999; above, FormatNumber(n / 1000) + "K".
  static std::string FormatNumber(int64_t n);
};
