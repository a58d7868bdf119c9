#pragma once
// Which addresses the request layer accepts: http(s) addresses and
// "jar:file://<folder>!/<path>" addresses that name a file inside the built-in
// content folder. As in a packaged app, the archive's "assets/" folder is the
// content folder itself: "jar:file://<root>!/assets/a.txt" is <root>/a.txt.
// Everything else is refused.
#include <string>
#include <string_view>

namespace eng {

class ContentAddress {
 public:
  static constexpr std::string_view kJarPrefix = "jar:file://";

  static bool IsWeb(std::string_view url);
  static bool IsJar(std::string_view url);

  // The file a jar address names, when it lies inside root (the built-in content
  // folder). False with a reason for a malformed address, a ".." or absolute
  // inner path, or any path that ends up outside root.
  static bool ResolveJar(std::string_view url, const std::string& root, std::string& file, std::string& error);

  // A jar address for a file or folder inside root ("jar:file://<root>!/assets/<relative>").
  static std::string MakeJar(const std::string& root, std::string_view relative = {});
};

}  // namespace eng
