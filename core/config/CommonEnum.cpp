/*
 * Turns enum values into text by using the number as an index into a table of names.
 */
#include "core/config/CommonEnum.h"

#include <array>

namespace {

template <size_t N, class E>
std::string NameFrom(const std::array<const char*, N>& names, E value) {
  // Values outside the table, negative ones included, become their decimal text: with 8 names, 7
  // gives the last name, 8 gives "8" and -1 gives "-1".
  auto index = static_cast<int32_t>(value);
  if (index >= 0 && static_cast<size_t>(index) < N) return names[static_cast<size_t>(index)];
  return std::to_string(index);
}

}  // namespace

std::string EnumName(INTERSTITIAL_PLACE place) {
  // Position is the enum value, so the names must stay in the order of the enumerators, without
  // gaps.
  static const std::array<const char*, 8> names = {
      "BeginPainting",       "FinishBeads", "FinishIron",          "InPaintingInterval", "InPaintingIntervalForCustom",
      "InPaintingIntervalForBigImage", "Clickcategory", "FinishPainting"};
  return NameFrom(names, place);
}

std::string EnumName(REWARDED_PLACE place) {
  static const std::array<const char*, 8> names = {"UnlockPicture", "ShopForMoney",   "DoubleReward", "DailyDoubleReward",
                                                   "UnlockTweezer", "UnlockFlatiron", "UnlockTheme",  "UnlockBox"};
  return NameFrom(names, place);
}

std::string EnumName(AB_MODE_TYPE mode) {
  static const std::array<const char*, 2> names = {"A", "B"};
  return NameFrom(names, mode);
}

std::string EnumName(QualityLevelType level) {
  static const std::array<const char*, 3> names = {"Low", "Medium", "High"};
  return NameFrom(names, level);
}
