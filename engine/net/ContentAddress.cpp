/*
 * Tells web and jar addresses apart by prefix and converts between jar addresses and files on
 * disk. ResolveJar checks the text of the address first and the normalised paths second, so links
 * and dots are settled before the result is compared with the root. MakeJar builds the opposite
 * direction and checks nothing. No state is kept.
 */
#include "engine/net/ContentAddress.h"

#include <filesystem>

namespace eng {
namespace fs = std::filesystem;
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// True when path lies at or below base (both already normalised).
bool IsInside(const fs::path& path, const fs::path& base) {
  // Compares whole path components, so /data/content2 is not inside /data/content.
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (b->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

// An empty path means failure. Links are resolved for the part of the path that exists, so the
// file itself may be absent.
fs::path Normalised(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  fs::path canon = fs::weakly_canonical(abs, ec);
  if (ec) return abs.lexically_normal();
  return canon.lexically_normal();
}

}  // namespace

bool ContentAddress::IsWeb(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool ContentAddress::IsJar(std::string_view url) { return StartsWithNoCase(url, kJarPrefix); }

bool ContentAddress::ResolveJar(std::string_view url, const std::string& root, std::string& file, std::string& error) {
  if (!IsJar(url)) {
    error = "not a jar address";
    return false;
  }
  std::string_view rest = url.substr(kJarPrefix.size());
  size_t bang = rest.find("!/");
  if (bang == std::string_view::npos) {
    error = "jar address without \"!/\"";
    return false;
  }
  std::string folder(rest.substr(0, bang));
  std::string inner(rest.substr(bang + 2));
  if (inner.rfind("assets/", 0) == 0) inner.erase(0, 7);
  if (folder.empty() || inner.empty()) {
    error = "jar address without a folder or a file";
    return false;
  }
  if (root.empty()) {
    error = "no built-in content folder is set";
    return false;
  }
  if (inner.find('\0') != std::string::npos || inner.find('\\') != std::string::npos || inner.front() == '/' ||
      (inner.size() > 1 && inner[1] == ':')) {
    error = "jar address with an absolute or malformed inner path";
    return false;
  }
  for (const auto& part : fs::path(inner)) {
    if (part == "..") {
      error = "jar address leaves its folder";
      return false;
    }
  }
  fs::path base = Normalised(root);
  // The folder comes from the address and need not equal root; the test below decides whether the
  // result lies under it.
  fs::path target = Normalised(fs::path(folder) / inner);
  if (base.empty() || target.empty() || !IsInside(target, base) || target == base) {
    error = "jar address outside the built-in content folder";
    return false;
  }
  file = target.string();
  return true;
}

std::string ContentAddress::MakeJar(const std::string& root, std::string_view relative) {
  std::string folder = root;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return std::string(kJarPrefix) + folder + "!/assets/" + std::string(relative);
}

}  // namespace eng
