#pragma once
// Calendar arithmetic without the host's time zone or locale.
#include <cstdint>

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
inline int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Whole seconds from 1970-01-01 00:00 to the engine clock's local wall time
// (the launch records' unit).
int64_t LocalWallSeconds();
