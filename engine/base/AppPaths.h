#pragma once
// The folders of this run: the built-in content beside the binary and the
// player's data folder. The frame loop's set-up fills them in.
#include <string>

namespace eng {

class AppPaths {
 public:
  static const std::string& ContentDir() { return contentDir_; }
  static const std::string& DataDir() { return dataDir_; }
  static void Set(std::string contentDir, std::string dataDir) {
    contentDir_ = std::move(contentDir);
    dataDir_ = std::move(dataDir);
  }

 private:
  static inline std::string contentDir_;
  static inline std::string dataDir_;
};

}  // namespace eng
