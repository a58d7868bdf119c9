#pragma once
// The picture server's list "data.json": one {"name", "md5"} per file of a
// picture folder (name without extension, 32 lower-case hex digits), written
// beside the folder; and the count of distinct colours of a picture.
#include <optional>
#include <string>
#include <vector>

namespace PictureList {

struct PicInfo {
  std::string name;
  std::string md5;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("md5", md5);
  }
};

// Reads every regular file of folder in name order; false with the reason.
bool UpdateJson(const std::string& folder, std::string* error);
std::optional<int> CountColours(const std::string& pngPath, std::string* error);

}  // namespace PictureList
