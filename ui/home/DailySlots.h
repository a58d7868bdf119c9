#pragma once
// The daily list's entries: one slot per day from today back to the first
// launch day less the extra days, newest first, grouped by year and month (a
// month header, then rows of two slots, the last row maybe one). A slot's
// stored picture id is looked up among the daily pictures; an id the
// catalogue no longer has leaves the slot empty.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "gameplay/data/CustomGameAssetInfo.h"

class DailySlots {
 public:
  // The picture stored for a slot id, or none.
  using StoredPicture = std::function<GameAssetInfoPtr(const std::string& slotId)>;

  // firstLaunchDay: the local day of the first launch; extraDays: how many
  // days before it get slots too.
  static std::vector<DailyCustomInfo> Build(const eng::LocalDate& today, const eng::LocalDate& firstLaunchDay,
                                            int extraDays, const StoredPicture& stored);
  // The day of a launch record: whole seconds from 1970 to a local wall time.
  static eng::LocalDate WallDayOf(int64_t wallSeconds);
  // Day numbers since 1970-01-01 and back.
  static int64_t DayNumber(const eng::LocalDate& date);
  static eng::LocalDate DateOf(int64_t dayNumber);
  // The slot's picture from the store: the daily picture whose metaId is stored
  // under the slot id, as a copy carrying the slot id; none otherwise.
  static GameAssetInfoPtr StoredDailyPicture(const std::string& slotId);
};
