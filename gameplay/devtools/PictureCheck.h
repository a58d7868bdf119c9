#pragma once
// The picture-check tool's working parts: the picture server's list and which
// pictures need downloading again, the grid of groups a bead picture is cut
// into by its width, and the overlay that marks the small same-colour regions
// (1 to 4 pixels, 8-neighbour) of one group in red.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/PngCodec.h"
#include "gameplay/devtools/PictureList.h"

namespace PictureCheck {

constexpr const char* kStoredListKey = "GAME_ASSETS_INFO";
constexpr const char* kBadList = "数据格式错误";

// A JSON array of {"name", "md5"}: names of [A-Za-z0-9_-]{1,64}, md5 32
// lower-case hex digits. Anything else is no list (none), nothing taken from it.
std::optional<std::vector<PictureList::PicInfo>> ParseList(const std::string& text);
bool IsSafeName(const std::string& name);
bool IsMd5(const std::string& md5);

// Per picture of reply: must it be downloaded? Without a stored list, or with
// one of another length, all; else those whose name or md5 differ at the same place.
std::vector<bool> NeedUpdate(const std::optional<std::vector<PictureList::PicInfo>>& stored,
                             const std::vector<PictureList::PicInfo>& reply);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  // x <= px < x + width, and y alike.
  bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const Rect&) const = default;
};

// 50 wide: 4 by 4 with edges 0, 13, 25, 37, 50; 30: 2 by 2 of 15; 10: one; else none.
std::vector<Rect> CutGroups(int width);

struct Node {
  glm::ivec2 Pos{0};
  int Index = 0;  // palette index, by first appearance row by row
};
struct Group {
  Rect rect;
  std::vector<Node> Nodes;
};

// Every pixel into the first group whose rect holds it.
std::vector<Group> BuildGroups(const eng::RgbaImage& image);
// The overlay of one group: transparent everywhere but the pixels of its
// regions of 1 to 4 pixels, which are red. regions gets the region count,
// firstPixels the pixel count of the first region (0 without one).
eng::RgbaImage SmallRegionOverlay(const eng::RgbaImage& image, const Group& group, int* regions = nullptr,
                                  int* firstPixels = nullptr);

}  // namespace PictureCheck
