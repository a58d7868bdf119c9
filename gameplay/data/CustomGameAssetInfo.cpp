/*
 * Builds the month headers, day slots and rows of the daily list. Each builder fills only the
 * fields of its kind and leaves the rest at their defaults.
 */
#include "gameplay/data/CustomGameAssetInfo.h"

std::shared_ptr<CustomGameAssetInfo> CustomGameAssetInfo::BuildMonthInfo(int month) {
  static const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  auto info = std::make_shared<CustomGameAssetInfo>();
  info->month = month;
  // Month 1 and out-of-range values share the fallback: 13 is named January, though the month
  // field keeps 13.
  info->monthName = month >= 2 && month <= 12 ? kNames[month - 1] : kNames[0];
  return info;
}

std::shared_ptr<CustomGameAssetInfo> CustomGameAssetInfo::BuildCustomGameInfo(int year, int month, int day,
                                                                              bool isToday) {
  auto info = std::make_shared<CustomGameAssetInfo>();
  info->year = year;
  info->month = month;
  info->day = day;
  info->isToday = isToday;
  return info;
}

const std::string& CustomGameAssetInfo::CustomId() {
  // Cached on first use, so later changes to the date do not alter the id.
  if (customId.empty())
    customId = std::to_string(year) + "_" + std::to_string(month) + "_" + std::to_string(day);
  return customId;
}

DailyCustomInfo DailyCustomInfo::BuildDailyCustomInfo(CustomType customType, CustomGameAssetInfoPtr info1,
                                                      CustomGameAssetInfoPtr info2) {
  DailyCustomInfo row;
  row.customType = customType;
  // Null entries are left out, so a row with only info2 holds it at index 0.
  if (info1) row.CustomGameAssetInfos.push_back(std::move(info1));
  if (info2) row.CustomGameAssetInfos.push_back(std::move(info2));
  return row;
}
