#pragma once
// One catalogue picture as the catalogue file holds it, plus what the game works
// out about it at run time (never written to JSON). Screens share one record per
// picture through a shared handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/data/MapType.h"

class GameAssetInfo {
 public:
  std::string metaId;
  std::string iconURL;
  std::string previewURL;
  std::string imageURL;
  std::string type;
  std::string mapType;
  std::string category;
  bool isBonus = false;
  float aspectRatio = 0;
  std::string date;

  // Run-time only.
  bool isAttached = false;
  bool isCustom = false;
  std::string customId;
  bool isNew = false;
  int mapSize = 0;
  float zOffset = 0;
  std::vector<std::string> categoryNames;
  bool isGuide = false;

  template <class V>
  void Fields(V& v) {
    v("metaId", metaId);
    v("iconURL", iconURL);
    v("previewURL", previewURL);
    v("imageURL", imageURL);
    v("type", type);
    v("mapType", mapType);
    v("category", category);
    v("isBonus", isBonus);
    v("aspectRatio", aspectRatio);
    v("date", date);
    v.Ignore("isAttached", isAttached);
    v.Ignore("isCustom", isCustom);
    v.Ignore("customId", customId);
    v.Ignore("addData", addData);
    v.Ignore("isNew", isNew);
    v.Ignore("mapSize", mapSize);
    v.Ignore("zOffset", zOffset);
    v.Ignore("categoryNames", categoryNames);
    v.Ignore("isGuide", isGuide);
  }

  // mapType read as an exact name; anything else is a bitmap.
  ::MapType MapType() const;
  // Seconds from 1970-01-01 00:00 to 00:00 of date (0 without a date, or a malformed
  // one, which is logged once); computed once and kept.
  int64_t addDate();
  // A copy of every field, except that the copy is never the guide picture.
  std::shared_ptr<GameAssetInfo> clone() const;
  // The built-in daily guide picture.
  static std::shared_ptr<GameAssetInfo> createCustomGuideInfo();

  // "yyyyMMdd" to seconds since 1970 at midnight of that day; false when malformed.
  static bool ParseDate(const std::string& text, int64_t& seconds);

 private:
  int64_t addData = -1;
};

using GameAssetInfoPtr = std::shared_ptr<GameAssetInfo>;
