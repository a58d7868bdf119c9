/*
 * Decides which pictures of a list are out of date and looks for tiny colour regions in a picture.
 * The two halves share only the logger. ParseList turns text into entries, and NeedUpdate compares
 * two such lists. For the picture half, BuildGroups sorts the pixels into the rects of CutGroups,
 * and SmallRegionOverlay then takes one of those groups together with the same image.
 */
#include "gameplay/devtools/PictureCheck.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"

namespace PictureCheck {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameAssetsCheck");
  return log;
}

}  // namespace

bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Upper-case digits are refused because NeedUpdate compares md5 texts character by character,
// where "AB" and "ab" would count as different.
bool IsMd5(const std::string& md5) {
  if (md5.size() != 32) return false;
  for (char c : md5) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::vector<PictureList::PicInfo>> ParseList(const std::string& text) {
  // With exceptions off, bad text comes back as a discarded value instead of a throw.
  const auto json = eng::json::Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) return std::nullopt;
  std::vector<PictureList::PicInfo> list;
  for (const auto& item : json) {
    // The order matters: indexing a const object with a missing key is undefined, so contains must
    // come before the type tests.
    if (!item.is_object() || !item.contains("name") || !item.contains("md5") || !item["name"].is_string() ||
        !item["md5"].is_string()) {
      return std::nullopt;
    }
    PictureList::PicInfo info{item["name"].get<std::string>(), item["md5"].get<std::string>()};
    if (!IsSafeName(info.name) || !IsMd5(info.md5)) {
      // The name's length may be what failed, so the log line takes at most 80 characters of it.
      Log()->error("picture list refused: entry '{}' is no safe name and md5", info.name.substr(0, 80));
      return std::nullopt;
    }
    list.push_back(std::move(info));
  }
  return list;
}

std::vector<bool> NeedUpdate(const std::optional<std::vector<PictureList::PicInfo>>& stored,
                             const std::vector<PictureList::PicInfo>& reply) {
  std::vector<bool> need(reply.size(), true);
  if (!stored || stored->size() != reply.size()) return need;
  for (size_t i = 0; i < reply.size(); ++i) {
    // Places count, not just contents: stored a, b against reply b, a marks both.
    need[i] = (*stored)[i].name != reply[i].name || (*stored)[i].md5 != reply[i].md5;
  }
  return need;
}

std::vector<Rect> CutGroups(int width) {
  std::vector<int> edges;
  if (width == 50) edges = {0, 13, 25, 37, 50};
  else if (width == 30) edges = {0, 15, 30};
  else if (width == 10) edges = {0, 10};
  std::vector<Rect> out;
  // Without edges, 0 + 1 < 0 fails and the result is empty. For width 50, i = 1 and j = 0 give x
  // 13, y 0, width 12, height 13.
  for (size_t j = 0; j + 1 < edges.size(); ++j) {
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      out.push_back({edges[i], edges[j], edges[i + 1] - edges[i], edges[j + 1] - edges[j]});
    }
  }
  return out;
}

std::vector<Group> BuildGroups(const eng::RgbaImage& image) {
  std::vector<Group> groups;
  for (const Rect& r : CutGroups(image.width)) groups.push_back({r, {}});
  std::map<uint32_t, int> palette;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
      const uint32_t colour = uint32_t{image.rgba[i]} << 24 | uint32_t{image.rgba[i + 1]} << 16 |
                              uint32_t{image.rgba[i + 2]} << 8 | image.rgba[i + 3];
      // A colour already present keeps its index, as emplace does not overwrite; red, blue, red
      // gives 0, 1, 0. Alpha is part of the key. The index is taken before the group search, so
      // numbering covers the whole image and not one group.
      const int index = palette.emplace(colour, static_cast<int>(palette.size())).first->second;
      for (Group& g : groups) {
        if (g.rect.Holds(x, y)) {
          g.Nodes.push_back({{x, y}, index});
          break;
        }
      }
    }
  }
  return groups;
}

eng::RgbaImage SmallRegionOverlay(const eng::RgbaImage& image, const Group& group, int* regions, int* firstPixels) {
  eng::RgbaImage out;
  out.width = image.width;
  out.height = image.height;
  out.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  std::map<std::pair<int, int>, int> indexAt;
  for (const Node& n : group.Nodes) indexAt[{n.Pos.x, n.Pos.y}] = n.Index;
  std::map<std::pair<int, int>, bool> seen;
  int count = 0;
  if (firstPixels) *firstPixels = 0;
  for (const Node& start : group.Nodes) {
    if (seen[{start.Pos.x, start.Pos.y}]) continue;
    ++count;
    std::vector<std::pair<int, int>> region{{start.Pos.x, start.Pos.y}};
    seen[region[0]] = true;
    // The region is its own work queue: pixels appended below are visited later. The loop goes by
    // index, and x and y are copies, because push_back may move the storage.
    for (size_t k = 0; k < region.size(); ++k) {
      const auto [x, y] = region[k];
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const std::pair<int, int> p{x + dx, y + dy};
          auto it = indexAt.find(p);
          // A pixel of another group is not in indexAt, so a region ends at its group's border
          // even where the colour goes on. The centre, dx = dy = 0, is already seen.
          if (it == indexAt.end() || it->second != start.Index || seen[p]) continue;
          seen[p] = true;
          region.push_back(p);
        }
      }
    }
    if (count == 1 && firstPixels) *firstPixels = static_cast<int>(region.size());
    if (region.size() <= 4) {
      for (const auto& [x, y] : region) {
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        // The buffer starts as zeros, so setting red and alpha alone gives 255, 0, 0, 255.
        out.rgba[i] = 255;
        out.rgba[i + 3] = 255;
      }
    }
  }
  if (regions) *regions = count;
  return out;
}

}  // namespace PictureCheck
