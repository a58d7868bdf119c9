#pragma once
// The per-picture save record, stored as a JSON object under "GameRecord_" + metaId.
// The key "IsFinsh" is spelled as the stored records already have it.
#include <string>
#include <utility>
#include <vector>

class GameAssetsSaveData {
 public:
  using Cell = std::pair<int, int>;

  std::string GameAssetPath;
  int TotalCount = 10;
  float GameProgress = 0;
  int FinishPictureCount = 0;
  int FinishGroupCount = 0;
  int CurrentSelectColor = -1;
  bool IsFinsh = false;
  std::string HasFinishedStr;
  std::vector<Cell> HasFinished;  // in memory only

  template <class V>
  void Fields(V& v) {
    v("GameAssetPath", GameAssetPath);
    v("TotalCount", TotalCount);
    v("GameProgress", GameProgress);
    v("FinishPictureCount", FinishPictureCount);
    v("FinishGroupCount", FinishGroupCount);
    v("CurrentSelectColor", CurrentSelectColor);
    v("IsFinsh", IsFinsh);
    v("HasFinishedStr", HasFinishedStr);
    v.Ignore("HasFinished", HasFinished);
  }

  // "x,y" cells joined by "|".
  static std::string FinishedList2Str(const std::vector<Cell>& list);
  // The cells up to the first piece that does not read (which is logged).
  static std::vector<Cell> FinishedStr2List(const std::string& str);
};
