#pragma once
// Joins a relative name from a content document (a file name or a pack name) to
// a folder, only when the result stays inside that folder. Names come from the
// built-in folder and from the CDN, so they are treated as outside input.
#include <string>

class ContentPath {
 public:
  // folder + "/" + relative, or false (with the reason) for an empty name, an
  // absolute path, a drive prefix, a backslash or any ".." segment.
  static bool JoinInside(const std::string& folder, const std::string& relative, std::string& out,
                         std::string* why = nullptr);
  static bool IsSafeRelative(const std::string& relative, std::string* why = nullptr);
};
