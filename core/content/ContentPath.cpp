/*
 * Builds a path from a folder and a name in two passes: a textual check of the raw name, then a
 * comparison of normalised path components. Both passes work on strings alone, so the target need
 * not exist. A refusal leaves out untouched and gives the reason through why when the caller
 * passed one.
 */
#include "core/content/ContentPath.h"

#include <filesystem>

namespace fs = std::filesystem;

bool ContentPath::IsSafeRelative(const std::string& relative, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (relative.empty()) return fail("empty name");
  if (relative.find('\0') != std::string::npos) return fail("name with a NUL byte");
  if (relative.find('\\') != std::string::npos) return fail("name with a backslash");
  if (relative.front() == '/') return fail("absolute path");
  if (relative.size() >= 2 && relative[1] == ':') return fail("drive prefix");
  size_t start = 0;
  // Only a whole segment equal to ".." is refused, so "a..b" passes. The bound is inclusive
  // because a name ending in a slash has one last, empty segment.
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return fail("\"..\" segment");
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool ContentPath::JoinInside(const std::string& folder, const std::string& relative, std::string& out,
                             std::string* why) {
  if (!IsSafeRelative(relative, why)) return false;
  if (folder.empty()) {
    if (why) *why = "no folder";
    return false;
  }
  fs::path base = fs::path(folder).lexically_normal();
  fs::path joined = (base / relative).lexically_normal();
  // Belt and braces: the normalised result must still start with the folder.
  auto j = joined.begin();
  // Whole components are compared, not characters, so "store2/x" does not count as inside "store".
  for (auto b = base.begin(); b != base.end(); ++b) {
    if (b->empty()) continue;  // the trailing separator of "folder/"
    if (j == joined.end() || *j != *b) {
      if (why) *why = "leaves its folder";
      return false;
    }
    ++j;
  }
  if (joined == base || j == joined.end()) {
    if (why) *why = "names the folder itself";
    return false;
  }
  std::string sep = (!folder.empty() && folder.back() == '/') ? "" : "/";
  out = folder + sep + relative;
  return true;
}
