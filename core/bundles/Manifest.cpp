/*
 * Parses the asset map text into four tables, where each bundle line sets the owner of the asset
 * lines below it. The tables hold indexes into one another, so they are emptied and filled
 * together.
 */
#include "core/bundles/Manifest.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

void Manifest::Init() {
  amap.clear();
  bmap.clear();
  allBundles.clear();
  allAssets.clear();
}

void Manifest::Load(const std::string& text) {
  Init();
  int bundle = -1;
  size_t start = 0;
  bool firstLine = true;
  // Using <= lets a text that ends in a newline yield one last empty line, which is skipped; start
  // then passes the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // The packer writes "\n"; a map edited on Windows still reads the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (firstLine && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    firstLine = false;
    if (line.empty()) continue;
    const auto colon = line.find(':');
    // The colon alone decides, so an asset path must not contain one.
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::replace(name.begin(), name.end(), '\\', '/');
      allBundles.push_back(name);
      bundle = static_cast<int>(allBundles.size()) - 1;
      bmap[name];
      continue;
    }
    if (bundle < 0) {
      eng::GetLogger("Manifest")->warn("asset line before any bundle line ignored: {}", line);
      continue;
    }
    const auto first = line.find_first_not_of('\t');
    std::string path = first == std::string::npos ? std::string() : line.substr(first);
    if (path.empty()) continue;
    allAssets.push_back(path);
    // A path listed twice belongs to the later bundle here, though allAssets keeps both entries.
    amap[path] = bundle;
    bmap[allBundles[bundle]].push_back(static_cast<int>(allAssets.size()) - 1);
  }
}
