/*
 * Works out the run-time side of a picture record: the map type its text names and the day it was
 * added. addDate passes the date text to ParseDate, which checks it and turns it into seconds, and
 * keeps the result in addData, so a record is parsed at most once. clone goes through the copy
 * constructor and so carries that kept value along.
 */
#include "gameplay/data/GameAssetInfo.h"

#include "core/config/Env.h"
#include "core/util/CivilDays.h"
#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameAssetInfo");
  return log;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

::MapType GameAssetInfo::MapType() const { return mapType == "svg" ? ::MapType::svg : ::MapType::image; }

bool GameAssetInfo::ParseDate(const std::string& text, int64_t& seconds) {
  // The digit check comes before std::stoi, which would accept a sign or leading spaces and throws
  // on text with no number.
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int y = std::stoi(text.substr(0, 4));
  const int m = std::stoi(text.substr(4, 2));
  const int d = std::stoi(text.substr(6, 2));
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // 20240229 passes because a leap year raises the limit to 28 + 1; 20230229 is held to 28 and
  // refused.
  const int monthDays = kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
  if (d > monthDays) return false;
  seconds = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400;
  return true;
}

int64_t GameAssetInfo::addDate() {
  if (addData >= 0) return addData;
  if (date.empty()) {
    addData = 0;
    return addData;
  }
  int64_t seconds = 0;
  if (!ParseDate(date, seconds)) {
    Log()->error("picture {} has a malformed date '{}'; it is never shown as new", metaId, date);
    seconds = 0;
  }
  // Dates before 1970 count as no date, so they never read as "not yet computed".
  addData = seconds < 0 ? 0 : seconds;
  return addData;
}

std::shared_ptr<GameAssetInfo> GameAssetInfo::clone() const {
  auto copy = std::make_shared<GameAssetInfo>(*this);
  copy->isGuide = false;
  return copy;
}

std::shared_ptr<GameAssetInfo> GameAssetInfo::createCustomGuideInfo() {
  auto info = std::make_shared<GameAssetInfo>();
  info->metaId = "bee0316";
  info->imageURL = Env::ContentCdnBase() + "img/bee0316.png";
  info->type = "free";
  info->mapType = "image";
  info->isCustom = true;
  info->isGuide = true;
  return info;
}
