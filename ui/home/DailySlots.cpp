/*
 * Turns a range of days into list rows by walking day numbers backwards and pairing neighbours.
 * Build counts in whole days, which leaves month lengths and leap years to the date conversions.
 * Pictures come in through a callback, and StoredDailyPicture has the signature that callback
 * needs.
 */
#include "ui/home/DailySlots.h"


#include "core/settings/LocalSetting.h"
#include "core/util/CivilDays.h"
#include "engine/base/Log.h"
#include "gameplay/data/DataManager.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MainMenuView");
  return log;
}
}  // namespace

int64_t DailySlots::DayNumber(const eng::LocalDate& date) {
  return DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

// The inverse of DaysFromCivil.
eng::LocalDate DailySlots::DateOf(int64_t z) {
  // Moves the origin to 1 March of year 0, so a leap day falls at the end of a counted year. Day 0
  // becomes 719468, which is era 4, year 369 of the era and day 306 of that year, and comes out as
  // 1970-01-01.
  z += 719468;
  // Division truncates towards zero, so negative values are shifted first to round down to the
  // right 400-year era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  eng::LocalDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the year that began in March, so they belong to the next calendar
  // year.
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

eng::LocalDate DailySlots::WallDayOf(int64_t wallSeconds) {
  // Rounds down for negative times as well: -1 second gives day -1, 1969-12-31, while 86399 still
  // gives day 0.
  const int64_t day = wallSeconds >= 0 ? wallSeconds / 86400 : -((-wallSeconds + 86399) / 86400);
  return DateOf(day);
}

std::vector<DailyCustomInfo> DailySlots::Build(const eng::LocalDate& today, const eng::LocalDate& firstLaunchDay,
                                               int extraDays, const StoredPicture& stored) {
  std::vector<DailyCustomInfo> rows;
  const int64_t last = DayNumber(today);
  int64_t first = DayNumber(firstLaunchDay) - (extraDays > 0 ? extraDays : 0);
  // A first launch in the future (a clock set back) still shows today.
  if (first > last) first = last;
  int groupYear = 0, groupMonth = 0;
  CustomGameAssetInfoPtr pending;
  auto flush = [&] {
    if (pending) rows.push_back(DailyCustomInfo::BuildDailyCustomInfo(CustomType::CustomGame, pending, nullptr));
    pending = nullptr;
  };
  for (int64_t n = last; n >= first; --n) {
    const eng::LocalDate d = DateOf(n);
    if (d.year != groupYear || d.month != groupMonth) {
      // An unpaired day is written out before the new header, so a row never mixes months. From 3
      // March back to 28 February the rows are: header, 3 and 2, 1 alone, header, 28 alone.
      flush();
      groupYear = d.year;
      groupMonth = d.month;
      rows.push_back(DailyCustomInfo::BuildDailyCustomInfo(CustomType::Month,
                                                           CustomGameAssetInfo::BuildMonthInfo(d.month), nullptr));
    }
    auto slot = CustomGameAssetInfo::BuildCustomGameInfo(d.year, d.month, d.day, n == last);
    if (stored) slot->gameAssetInfo = stored(slot->CustomId());
    if (!pending) {
      pending = slot;
    } else {
      rows.push_back(DailyCustomInfo::BuildDailyCustomInfo(CustomType::CustomGame, pending, slot));
      pending = nullptr;
    }
  }
  flush();
  return rows;
}

GameAssetInfoPtr DailySlots::StoredDailyPicture(const std::string& slotId) {
  if (!LocalSetting::Has(slotId)) return nullptr;
  const std::string metaId = LocalSetting::GetString(slotId);
  for (const auto& info : DataManager::Instance().AllCustomGameAssets()) {
    if (!info || info->metaId != metaId) continue;
    // The copy takes the slot's marks, leaving the shared catalogue record unchanged.
    auto copy = info->clone();
    copy->isCustom = true;
    copy->customId = slotId;
    return copy;
  }
  Log()->warn("daily slot {}: stored picture '{}' is not among the daily pictures; the slot shows empty", slotId,
              metaId);
  return nullptr;
}
