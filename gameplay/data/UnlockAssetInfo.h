#pragma once
// One step of the prop-unlock ladder and the ladder file's root.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UnlockAssetInfo {
 public:
  // Exactly one of "tweezer", "flatiron", "theme", "box", with the prop id.
  std::map<std::string, int> asset;
  int needLevel = 0;

  template <class V>
  void Fields(V& v) {
    v("asset", asset);
    v("needLevel", needLevel);
  }
  // needLevel - other's, worked out wide: levels come from a download, and a
  // difference past the int range must keep its sign rather than overflow.
  int CompareTo(const UnlockAssetInfo& other) const {
    const int64_t difference = int64_t{needLevel} - int64_t{other.needLevel};
    return static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
  }
};

class UnlockAssetList {
 public:
  std::vector<UnlockAssetInfo> Res;

  template <class V>
  void Fields(V& v) {
    v("Res", Res);
  }
};
