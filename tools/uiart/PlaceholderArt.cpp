/*
 * Builds a list of files, each a relative path with either a function that draws a picture or
 * finished text. Nothing is drawn while the list is built; the functions run later, so they
 * capture their data by value and outlive the loops and local tables they came from. Prop atlases
 * come as a page and a JSON description that must agree on the grid. The labelled rounded
 * rectangle serves for all pictures except the kit's slices, which the kit draws itself.
 */
#include "tools/uiart/PlaceholderArt.h"

#include <algorithm>
#include <cmath>

#include "engine/json/JsonBinding.h"
#include "engine/ui/UiKit.h"
#include "tools/uiart/LabelPainter.h"

namespace uiart {

namespace {

eng::Color32 Rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// The factor must lie between 0 and 1 for the result to fit a byte. Alpha is not darkened.
eng::Color32 Darker(eng::Color32 c, float k) {
  auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::lround(v * k)); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// Light fills take dark labels, dark fills white ones.
eng::Color32 LabelOn(eng::Color32 fill) {
  // Brightness as the eye weighs it, from 0 to 255: (250, 236, 214) gives about 238 and a dark
  // label, (176, 122, 74) about 133 and a white one.
  const float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  return luma > 150 ? Rgb(60, 45, 40) : Rgb(255, 255, 255);
}

// A hue around the wheel per id, so neighbouring cells differ.
eng::Color32 HueOf(int id, float saturation, float value) {
  // Steps by the golden ratio's fraction, which spreads successive ids widely: id 1 lands at 0.618
  // of the wheel, id 2 at 0.236. Multiplied by 6, the whole part picks the sector and the rest the
  // place within it. Ids must not be negative.
  const float h = std::fmod(id * 0.618034f, 1.0f) * 6.0f;
  const int i = static_cast<int>(h);
  // Within a sector p is the lowest channel, q the falling one and t the rising one; the remaining
  // channel stays at value.
  const float f = h - i, p = value * (1 - saturation), q = value * (1 - saturation * f),
              t = value * (1 - saturation * (1 - f));
  float r, g, b;
  switch (i % 6) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
  }
  return Rgb(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
}

// Copied into the draw functions, but the copy holds only pointers, so the strings must outlive
// them, as literals do.
struct PropKind {
  const char* folder;  // below PropIcon/
  const char* atlas;   // atlas and page name
  const char* label;
  float saturation, value;
  bool singleFiles;  // each id also as "<id>.png"
};

const PropKind kPropKinds[] = {
    {"Tweezers", "TweezersAtlas", "Tweezer", 0.45f, 0.85f, false},
    {"Flatirons", "FlatironsAtlas", "Iron", 0.55f, 0.9f, false},
    {"Themes", "ThemesAtlas", "Theme", 0.35f, 0.95f, false},
    {"Boxs", "BoxsAtlas", "Box", 0.6f, 0.8f, true},
};

std::shared_ptr<eng::Texture> PropIcon(const PropKind& kind, int id) {
  // The label's first letter shifts the hue, so the same id differs between most kinds: Box 3 uses
  // 66 + 3 = 69. Tweezer and Theme share a letter, so they differ only in saturation and value.
  return LabelledShape(kIconSide, kIconSide, HueOf(id + static_cast<int>(kind.label[0]), kind.saturation, kind.value),
                       std::string(kind.label) + "\n" + std::to_string(id));
}

// Every prop of a kind in a grid on one page, and the atlas that names them.
void AddPropAtlas(const PropKind& kind, std::vector<ArtFile>& out) {
  const int columns = 4;
  // Rounds up so that a partly filled last row gets its space: ten props in four columns need 13 /
  // 4 = 3 rows.
  const int rows = (kPropIds + columns - 1) / columns;
  const std::string base = std::string("PropIcon/") + kind.folder + "/";
  out.push_back({base + kind.atlas + ".png", [kind, columns, rows] {
                   auto page = eng::Texture::Create(columns * kIconSide, rows * kIconSide);
                   for (int id = 0; id < kPropIds; ++id) {
                     auto icon = PropIcon(kind, id);
                     // Cell (column, row) counted from the page's top row.
                     const int x0 = (id % columns) * kIconSide;
                     // Texture rows start at the bottom, hence the flip: with three rows, id 0
                     // goes two icon heights up and id 5 one.
                     const int y0 = page->Height() - (id / columns + 1) * kIconSide;
                     for (int y = 0; y < kIconSide; ++y) {
                       for (int x = 0; x < kIconSide; ++x) page->SetPixel(x0 + x, y0 + y, icon->GetPixel(x, y));
                     }
                   }
                   return page;
                 },
                 {}});
  // These rects measure y from the top of the page, unlike the pixel writes above. Both sides must
  // keep the same column count and id order, or names would point at the wrong icons.
  eng::json::Json sprites = eng::json::Json::array();
  for (int id = 0; id < kPropIds; ++id) {
    sprites.push_back({{"name", std::to_string(id)},
                       {"rect", {(id % columns) * kIconSide, (id / columns) * kIconSide, kIconSide, kIconSide}}});
  }
  eng::json::Json atlas = {{"page", std::string(kind.atlas) + ".png"}, {"sprites", sprites}};
  // There is no draw function here; the JSON text is the file's content.
  out.push_back({base + kind.atlas + ".spriteatlas", nullptr, atlas.dump(1)});
  if (kind.singleFiles) {
    for (int id = 0; id < kPropIds; ++id) {
      // Goes through the same function as the page's cells, so the single file and the cell show
      // the same picture.
      out.push_back({base + std::to_string(id) + ".png", [kind, id] { return PropIcon(kind, id); }, {}});
    }
  }
}

}  // namespace

std::shared_ptr<eng::Texture> LabelledShape(int width, int height, eng::Color32 fill, const std::string& label) {
  auto t = eng::Texture::Create(width, height);
  // Corners and outline scale with the shorter side: a 160 by 80 shape gets a radius of 9.6 and an
  // outline of 2.4 pixels.
  const float r = std::min(width, height) * 0.12f;
  const eng::Color32 edge = Darker(fill, 0.7f);
  const float edgeWidth = std::max(2.0f, std::min(width, height) * 0.03f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // How far the pixel lies past the corner centres' line on this axis, or 0 between them. This
      // makes one formula serve corners and straight sides alike.
      const float dx = std::max({r - px, px - (width - r), 0.0f});
      const float dy = std::max({r - py, py - (height - r), 0.0f});
      const float outside = std::sqrt(dx * dx + dy * dy) - r;  // <= 0 inside the rounded rect
      // Distance to the nearest side, for the outline.
      const float inner = std::min({px, py, width - px, height - py});
      // On the 160 by 80 shape, a pixel centre 1.5 from the left at mid-height has outside = -1.5,
      // above -2.4, so it is rim; at 3.5 it is fill.
      const bool rim = outside > -edgeWidth || (dx == 0 && dy == 0 && inner < edgeWidth);
      eng::Color32 c = rim ? edge : fill;
      // Only alpha fades across the border; the colour stays the rim's, so the soft edge does not
      // pick up another tint.
      c.a = static_cast<uint8_t>(std::lround(std::clamp(0.5f - outside, 0.0f, 1.0f) * 255));
      t->SetPixel(x, y, c);
    }
  }
  // A 160 by 80 shape gets min(16, 26) = 16; small shapes stop at 10.
  const int size = std::max(10, std::min(height / 5, width / 6));
  // Comes after the pixels because the label blends with what is already there. The result is
  // ignored: without a font the shape is still returned, just unlabelled.
  PaintLabel(*t, label, {0, 0, width, height}, size, LabelOn(fill));
  return t;
}

std::vector<ArtFile> PlaceholderArt() {
  std::vector<ArtFile> out;
  for (const PropKind& kind : kPropKinds) AddPropAtlas(kind, out);

  // The shop's theme backgrounds (theme ids 1-3, any other the default).
  const struct {
    const char* name;
    eng::Color32 fill;
  } themes[] = {{"default", Rgb(250, 236, 214)}, {"wood", Rgb(176, 122, 74)}, {"ocean", Rgb(76, 150, 214)},
                {"pink", Rgb(246, 170, 200)}};
  // Although theme is a reference, the capture copies the struct, so the function stays valid once
  // this array is gone.
  for (const auto& theme : themes) {
    out.push_back({std::string("ShopView/theme_") + theme.name + ".jpg",
                   [theme] { return LabelledShape(360, 640, theme.fill, std::string("theme\n") + theme.name); }, {}});
  }
  // The play screen per theme 0-3: the bottom panel, and the place/remove switch.
  const struct {
    const char* name;
    eng::Color32 fill;
  } bottoms[] = {{"default", Rgb(250, 236, 214)}, {"wood", Rgb(176, 122, 74)}, {"beach", Rgb(120, 196, 226)},
                 {"pink", Rgb(246, 170, 200)}};
  for (int i = 0; i < 4; ++i) {
    const auto& b = bottoms[i];
    const std::string dir = "Common/GameView/";
    out.push_back({dir + "bg_options_" + b.name + ".jpg",
                   [b] { return LabelledShape(512, 192, b.fill, std::string("bottom ") + b.name); }, {}});
    char number[8];
    // File numbers start at 1 while themes start at 0, so theme 0 gets 001 and theme 3 gets 004.
    std::snprintf(number, sizeof number, "%03d", i + 1);
    out.push_back({dir + "switchOn_" + number + ".png",
                   [b] { return LabelledShape(160, 80, Darker(b.fill, 0.8f), "ON"); }, {}});
    out.push_back({dir + "switchOff_" + number + ".png",
                   [] { return LabelledShape(160, 80, Rgb(150, 150, 150), "OFF"); }, {}});
  }
  out.push_back({"Common/GameView/finger_default.png",
                 [] { return LabelledShape(128, 128, Rgb(255, 214, 170), "finger\nup"); }, {}});
  out.push_back({"Common/GameView/finger_click.png",
                 [] { return LabelledShape(128, 128, Rgb(240, 170, 120), "finger\ndown"); }, {}});

  // The kit's sliced shapes, the same pixels the kit draws at run time.
  for (eng::kit::Slice s : eng::kit::kAllSlices) {
    const std::string path = eng::kit::SlicePath(s);
    // Cuts the leading folder by length alone, to make the path relative like the others.
    // SlicePath must therefore return paths that begin with that folder.
    out.push_back({path.substr(std::string("Main/Texture/UI/").size()), [s] { return eng::kit::DrawSlice(s); }, {}});
  }
  return out;
}

}  // namespace uiart
