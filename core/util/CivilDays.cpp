/*
 * Turns the engine clock's local date and time into one second count, 86400 per day from
 * DaysFromCivil.
 */
#include "core/util/CivilDays.h"

#include "engine/base/Clock.h"

int64_t LocalWallSeconds() {
  const eng::LocalDate now = eng::Clock::Get().LocalNow();
  return DaysFromCivil(now.year, static_cast<unsigned>(now.month), static_cast<unsigned>(now.day)) * 86400 +
         now.hour * 3600 + now.minute * 60 + now.second;
}
