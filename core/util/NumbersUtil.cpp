/*
 * Shortens numbers by recursion: 99999 gives "99,999", 100000 "100K", 12345678 "12,345K" and
 * 123456789 "123KK".
 */
#include "core/util/NumbersUtil.h"

#include "core/util/TextFormatter.h"

std::string NumbersUtil::FormatNumber(int64_t n) {
  if (n < 100000) return TextFormatter::Format("{0:#,0}", static_cast<long long>(n));
  if (n <= 999999) return TextFormatter::Format("{0}K", static_cast<long long>(n / 1000));
  return FormatNumber(n / 1000) + "K";
}
