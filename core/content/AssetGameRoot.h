#pragma once
// The update server's answer "Updataversion.txt".
#include <string>

struct AssetGameRoot {
  int result = 0;  // 0: valid; anything else: ignore the answer
  std::string cdnUrl;
  std::string appUrl;
  int updateType = 0;  // AssetUpdater::UpdateType

  template <class V>
  void Fields(V& v) {
    v("result", result);
    v("cdnUrl", cdnUrl);
    v("appUrl", appUrl);
    v("updateType", updateType);
  }
};
