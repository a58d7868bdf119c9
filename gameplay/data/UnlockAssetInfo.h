#pragma once
// One step of the prop-unlock ladder and the ladder file's root.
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
  int CompareTo(const UnlockAssetInfo& other) const { return needLevel - other.needLevel; }
};

class UnlockAssetList {
 public:
  std::vector<UnlockAssetInfo> Res;

  template <class V>
  void Fields(V& v) {
    v("Res", Res);
  }
};
