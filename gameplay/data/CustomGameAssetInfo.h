#pragma once
// Entries of the daily module: month headers and day slots, and the rows of up to
// two entries that the daily list shows.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/data/GameAssetInfo.h"

enum class CustomType : int { Month = 0, CustomGame = 1 };

class CustomGameAssetInfo {
 public:
  int month = 0;
  std::string monthName;
  int year = 0;
  int day = 0;
  GameAssetInfoPtr gameAssetInfo;  // none until the slot is first opened
  bool isToday = false;

  static std::shared_ptr<CustomGameAssetInfo> BuildMonthInfo(int month);
  static std::shared_ptr<CustomGameAssetInfo> BuildCustomGameInfo(int year, int month, int day, bool isToday);
  // "year_month_day" in plain decimal (2024_3_7); built once.
  const std::string& CustomId();

 private:
  std::string customId;
};

using CustomGameAssetInfoPtr = std::shared_ptr<CustomGameAssetInfo>;

class DailyCustomInfo {
 public:
  CustomType customType = CustomType::Month;
  std::vector<CustomGameAssetInfoPtr> CustomGameAssetInfos;

  static DailyCustomInfo BuildDailyCustomInfo(CustomType customType, CustomGameAssetInfoPtr info1,
                                              CustomGameAssetInfoPtr info2);
};
