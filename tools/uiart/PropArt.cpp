/*
 * Draws the prop icons, shop backgrounds and play-screen parts in layers on a Canvas, and lists
 * them as files to write. PropArt renders nothing itself: each picture entry holds a closure that
 * draws when called, while the atlas texts are built at once. Every picture takes its colours from
 * the PropLook of a kind and id. Shapes are distance functions, negative inside, so max cuts and
 * min joins. Later fills cover earlier ones, which makes the order of the Fill calls the stacking
 * order, and y grows downwards while drawing.
 */
#include "tools/uiart/PropArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/json/JsonBinding.h"
#include "gameplay/tools/PropLooks.h"
#include "tools/uiart/ArtCanvas.h"

namespace uiart {

namespace {

using proplooks::Rgb;

// Scales 0-255 channels to 0-1, so {255, 197, 61} becomes about (1, 0.77, 0.24).
glm::vec4 C(Rgb c, float a = 1.0f) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, a}; }

// A soft round shadow under a shape.
void Shadow(Canvas& c, glm::vec2 centre, glm::vec2 half) {
  // The corner radius equals the half height, so a shadow wider than it is tall gets fully round
  // ends. It is translucent and has to be drawn before the shape it lies under.
  c.Fill([=](glm::vec2 p) { return RoundBox(p, centre, half, half.y); }, glm::vec4(0.35f, 0.25f, 0.2f, 0.18f));
}

// A bead seen from above: a ring with a hole and a highlight.
void Bead(Canvas& c, glm::vec2 at, float r, glm::vec4 colour) {
  // The max with the negated inner circle cuts the hole. With r = 10 the centre gives max(-10,
  // 3.2), which is outside, so whatever was drawn earlier shows through.
  c.Fill([=](glm::vec2 p) { return std::max(Circle(p, at, r), -Circle(p, at, r * 0.32f)); },
         [=](glm::vec2 p) {
           // Runs from 0 at the bead's top edge to 1 at its bottom edge, so beads look lit from
           // above.
           const float t = std::clamp((p.y - (at.y - r)) / (2 * r), 0.0f, 1.0f);
           return Lerp(Shade(colour, 1.15f), Shade(colour, 0.8f), t);
         });
  // The highlight's centre is about 0.64 r from the bead's centre, up and to the left. With its
  // radius of 0.18 r it spans about 0.46 r to 0.82 r, between the hole's edge at 0.32 r and the
  // rim.
  c.Fill([=](glm::vec2 p) { return Circle(p, at + glm::vec2(-r * 0.45f, -r * 0.45f), r * 0.18f); },
         glm::vec4(1, 1, 1, 0.65f));
}

// Layers run from back to front: shadow, two arms, grip, held bead. Coordinates are in a 160-unit
// square that P scales to the canvas width, and radii are multiplied by s to match.
void DrawTweezer(Canvas& c, const proplooks::PropLook& look) {
  const float s = c.W() / 160.0f;
  auto P = [s](float x, float y) { return glm::vec2(x * s, y * s); };
  Shadow(c, P(80, 146), P(44, 6));
  const glm::vec4 arm = C(look.main), grip = C(look.second), tip = C(look.accent);
  const glm::vec4 outline = Shade(arm, 0.6f);
  // Two arms from the grip at the top right to the tips at the bottom left.
  const glm::vec2 top = P(118, 26);
  const glm::vec2 tips[2] = {P(40, 128), P(58, 138)};
  for (int i = 0; i < 2; ++i) {
    // The arms start at (112, 28) and (122, 32), apart from each other but both under the grip
    // block that is filled later.
    const glm::vec2 a = top + (i == 0 ? P(-6, 2) : P(4, 6));
    auto shape = [=](glm::vec2 p) { return Capsule(p, a, tips[i], 9 * s, 3.2f * s); };
    // The grown shape is filled first and then mostly covered by the shape itself, which leaves a
    // 2.2-unit outline. The other outlined parts use the same pair of fills in the same order.
    c.Fill(Grow(shape, 2.2f * s), outline);
    c.Fill(shape, [=](glm::vec2 p) {
      // Projects the point onto the arm's axis: 0 at the grip, 1 at the tip. The clamp is needed
      // because the round ends reach past both axis points.
      const float t = std::clamp(glm::dot(p - a, tips[i] - a) / glm::dot(tips[i] - a, tips[i] - a), 0.0f, 1.0f);
      return Lerp(Shade(arm, 1.12f), arm, t);
    });
    // A shine along the arm.
    c.Fill([=](glm::vec2 p) { return Capsule(p, a + P(-2, 4), Lerp(glm::vec4(a, 0, 0), glm::vec4(tips[i], 0, 0), 0.6f), 2.2f * s, 1.0f * s); },
           glm::vec4(1, 1, 1, 0.45f));
    // Colours the last 14% of the arm. There the arm has narrowed from 9 to about 4.0 units, so a
    // radius of 4.2 just covers it. The points are widened to four components because Lerp is
    // called with that type here.
    c.Fill([=](glm::vec2 p) { return Capsule(p, Lerp(glm::vec4(a, 0, 0), glm::vec4(tips[i], 0, 0), 0.86f), tips[i], 4.2f * s, 3.2f * s); },
           tip);
  }
  // The grip block joining the arms.
  auto block = [=](glm::vec2 p) { return Capsule(p, P(108, 22), P(130, 34), 13 * s, 13 * s); };
  // Filled after the arms so that it hides their upper ends.
  c.Fill(Grow(block, 2.2f * s), Shade(grip, 0.6f));
  c.Fill(block, [=](glm::vec2 p) { return Lerp(Shade(grip, 1.15f), Shade(grip, 0.9f), std::clamp((p.y - 10 * s) / (36 * s), 0.0f, 1.0f)); });
  c.Fill([=](glm::vec2 p) { return Capsule(p, P(108, 16), P(126, 25), 3 * s, 3 * s); }, glm::vec4(1, 1, 1, 0.5f));
  // A bead held between the tips.
  Bead(c, P(44, 140), 9 * s, C({255, 197, 61}));
}

// The handle and sole come before the body because the body has to hide their joins. The handle
// runs down to y = 88 while the body starts at 82, and the sole starts at 121 while the body ends
// at 126.
void DrawFlatiron(Canvas& c, const proplooks::PropLook& look) {
  const float s = c.W() / 160.0f;
  auto P = [s](float x, float y) { return glm::vec2(x * s, y * s); };
  Shadow(c, P(80, 140), P(62, 7));
  const glm::vec4 body = C(look.main), sole = C(look.second), handle = C(look.accent);
  // The body: a rounded shape, pointed to the left, flat at the bottom.
  auto bodyShape = [=](glm::vec2 p) {
    // The min joins box and nose, and the max cuts the result flat at y = 126. The nose's small
    // end would otherwise reach 127.
    const float box = RoundBox(p, P(88, 104), P(52, 22), 18 * s);
    const float nose = Capsule(p, P(26, 122), P(84, 103), 5 * s, 21 * s);
    return std::max(std::min(box, nose), p.y - 126 * s);
  };
  // The handle: an arch over the body.
  auto handleShape = [=](glm::vec2 p) {
    const float outer = RoundBox(p, P(98, 66), P(44, 26), 24 * s);
    // The inner box reaches y = 90, below the cut at 88, so the arch is open at the bottom and
    // stands on two legs 16 units wide.
    const float inner = RoundBox(p, P(98, 74), P(28, 16), 14 * s);
    return std::max(std::max(outer, -inner), p.y - 88 * s);
  };
  c.Fill(Grow(handleShape, 2.5f * s), Shade(handle, 0.6f));
  c.Fill(handleShape, [=](glm::vec2 p) { return Lerp(Shade(handle, 1.2f), handle, std::clamp((p.y - 40 * s) / (48 * s), 0.0f, 1.0f)); });
  // The sole plate under the body.
  auto soleShape = [=](glm::vec2 p) { return RoundBox(p, P(84, 128), P(60, 7), 6 * s); };
  c.Fill(Grow(soleShape, 2 * s), Shade(sole, 0.55f));
  c.Fill(soleShape, [=](glm::vec2 p) { return Lerp(Shade(sole, 1.15f), Shade(sole, 0.85f), std::clamp((p.y - 121 * s) / (14 * s), 0.0f, 1.0f)); });
  c.Fill(Grow(bodyShape, 2.5f * s), Shade(body, 0.6f));
  c.Fill(bodyShape, [=](glm::vec2 p) { return Lerp(Shade(body, 1.18f), Shade(body, 0.88f), std::clamp((p.y - 80 * s) / (46 * s), 0.0f, 1.0f)); });
  // A shine and a dial.
  c.Fill([=](glm::vec2 p) { return Capsule(p, P(60, 96), P(118, 88), 3 * s, 3 * s); }, glm::vec4(1, 1, 1, 0.45f));
  // The dial is a disc with a short pointer from its centre straight up, so the pointer must be
  // filled second.
  c.Fill([=](glm::vec2 p) { return Circle(p, P(112, 106), 9 * s); }, Shade(sole, 1.1f));
  c.Fill([=](glm::vec2 p) { return Capsule(p, P(112, 106), P(112, 99), 1.6f * s, 1.6f * s); }, Shade(body, 0.6f));
}

// A small board scene: the floor, the board with its pegs, decorations.
void DrawThemeScene(Canvas& c, const proplooks::PropLook& look, bool background) {
  const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
  const glm::vec4 floor = C(look.main), board = C(look.second), deco = C(look.accent);
  // For a background the constant -1 counts as inside everywhere and fills the whole canvas; an
  // icon is limited to a rounded square.
  c.Fill([=](glm::vec2 p) { return background ? -1.0f : RoundBox(p, {w / 2, h / 2}, {w / 2, h / 2}, w * 0.16f); },
         [=](glm::vec2 p) { return Lerp(Shade(floor, 1.04f), Shade(floor, 0.9f), p.y / h); });
  // Floor tiles, faint.
  const float tile = std::min(w, h) / 5.0f;
  c.Fill([=](glm::vec2 p) {
           // Repeats the floor's corner test, since the tile lines would otherwise show outside an
           // icon's rounded corners. Returning 1 means outside.
           if (!background && RoundBox(p, {w / 2, h / 2}, {w / 2, h / 2}, w * 0.16f) > 0) return 1.0f;
           // The remainder is the distance past the last tile line, so a thin line appears at each
           // multiple of tile: 0, 32, 64 and so on for a 160-pixel icon.
           const float fx = std::fmod(p.x, tile), fy = std::fmod(p.y, tile);
           return std::min(std::abs(fx), std::abs(fy)) - 0.8f;
         },
         Shade(floor, 0.86f));
  // The board is sized from the shorter side, 89.6 for a 160-pixel icon and 235.2 for a 720 by 420
  // background. Pegs and outline follow from it, so both pictures show the same board.
  const float side = std::min(w, h) * 0.56f;
  const glm::vec2 centre(w / 2, h * 0.52f);
  Shadow(c, centre + glm::vec2(0, side * 0.56f), {side * 0.48f, side * 0.05f});
  auto boardShape = [=](glm::vec2 p) { return RoundBox(p, centre, glm::vec2(side / 2), side * 0.1f); };
  c.Fill(Grow(boardShape, side * 0.03f), Shade(board, 0.7f));
  c.Fill(boardShape, [=](glm::vec2 p) { return Lerp(Shade(board, 1.12f), board, (p.y - centre.y + side / 2) / side); });
  // Seven by seven pegs with a heart of beads.
  static const char* const kHeart[7] = {".......", ".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
  const int pegs = 7;
  // Seven pegs have six gaps across 84% of the board, and starting 42% before the centre keeps the
  // grid centred. Beads of radius 0.44 step leave a gap of 0.12 step between neighbours.
  const float step = side * 0.84f / (pegs - 1);
  for (int y = 0; y < pegs; ++y) {
    for (int x = 0; x < pegs; ++x) {
      const glm::vec2 at = centre - glm::vec2(side * 0.42f) + glm::vec2(x * step, y * step);
      if (kHeart[y][x] == 'X') Bead(c, at, step * 0.44f, C({235, 80, 90}));
      else c.Fill([=](glm::vec2 p) { return Circle(p, at, step * 0.12f); }, Shade(board, 1.3f));
    }
  }
  // Decorations in the corners.
  const float r = std::min(w, h) * 0.07f;
  const glm::vec2 spots[] = {{w * 0.14f, h * 0.2f}, {w * 0.86f, h * 0.24f}, {w * 0.12f, h * 0.84f}, {w * 0.88f, h * 0.8f}};
  for (int i = 0; i < 4; ++i) {
    // Odd spots are drawn at 80% size. The lighter disc on top is smaller and shifted up and left,
    // leaving a darker edge at the lower right.
    const float rr = r * (i % 2 ? 0.8f : 1.0f);
    c.Fill([=](glm::vec2 p) { return Circle(p, spots[i], rr); }, Shade(deco, 0.8f));
    c.Fill([=](glm::vec2 p) { return Circle(p, spots[i] - glm::vec2(rr * 0.15f), rr * 0.8f); }, deco);
  }
}

// A bead box from above: compartments holding beads of its colours.
void DrawBox(Canvas& c, const proplooks::PropLook& look) {
  const float s = c.W() / 160.0f;
  auto P = [s](float x, float y) { return glm::vec2(x * s, y * s); };
  Shadow(c, P(80, 146), P(64, 6));
  const glm::vec4 box = C(look.main);
  auto shape = [=](glm::vec2 p) { return RoundBox(p, P(80, 82), P(66, 58), 18 * s); };
  c.Fill(Grow(shape, 2.5f * s), Shade(box, 0.6f));
  // The box spans y = 24 to 140, so this runs from 0 at its top to 1 at its bottom.
  c.Fill(shape, [=](glm::vec2 p) { return Lerp(Shade(box, 1.15f), Shade(box, 0.9f), (p.y / s - 24) / 116); });
  const glm::vec4 beads[3] = {C(look.second), C(look.accent), Shade(C(look.main), 1.35f)};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Centres fall at x = 38, 80, 122 and y = 60, 106. Cells of 36 by 38 units therefore leave 6
      // between columns and 8 between rows.
      const glm::vec2 cell = P(38 + col * 42, 60 + row * 46);
      c.Fill([=](glm::vec2 p) { return RoundBox(p, cell, P(18, 19), 8 * s); }, glm::vec4(1, 1, 1, 0.85f));
      // The index reduces to the column, so both rows repeat the same three colours.
      const glm::vec4 bc = beads[(row * 3 + col) % 3];
      Bead(c, cell + P(-6, 5), 7 * s, bc);
      Bead(c, cell + P(7, 6), 7 * s, bc);
      Bead(c, cell + P(0, -6), 7 * s, bc);
    }
  }
  c.Fill([=](glm::vec2 p) { return Capsule(p, P(30, 30), P(130, 30), 2.5f * s, 2.5f * s); }, glm::vec4(1, 1, 1, 0.4f));
}

// The play screen's bottom panel of a theme: a soft gradient of its floor with the board's colour as a band.
std::shared_ptr<eng::Texture> Bottom(const proplooks::PropLook& look) {
  Canvas c(512, 192);
  const glm::vec4 floor = C(look.main), board = C(look.second);
  c.Fill([](glm::vec2) { return -1.0f; }, [&](glm::vec2 p) { return Lerp(Shade(floor, 1.05f), Shade(floor, 0.92f), p.y / 192); });
  // Negative for y between 0 and 12, which makes a band along the top edge.
  c.Fill([](glm::vec2 p) { return std::abs(p.y - 6) - 6; }, Shade(board, 1.0f));
  for (int i = 0; i < 9; ++i) {
    // Nine dots run from x = 28 to 484, leaving 28 pixels at both ends of the 512-pixel panel.
    const glm::vec2 at(28.0f + i * 57.0f, 150.0f);
    c.Fill([=](glm::vec2 p) { return Circle(p, at, 5); }, Shade(floor, 0.82f));
  }
  return c.ToTexture();
}

// Only the on track uses the look; the off track is a fixed grey, so the off picture is the same
// for every theme. The knob sits 38 pixels to either side of the middle.
std::shared_ptr<eng::Texture> Switch(const proplooks::PropLook& look, bool on) {
  Canvas c(160, 80);
  const glm::vec4 track = on ? C(look.second) : glm::vec4(0.72f, 0.7f, 0.68f, 1.0f);
  auto pill = [](glm::vec2 p) { return RoundBox(p, {80, 40}, {76, 36}, 36); };
  c.Fill(Grow(pill, 2), Shade(track, 0.7f));
  c.Fill(pill, [=](glm::vec2 p) { return Lerp(Shade(track, 1.1f), Shade(track, 0.92f), p.y / 80); });
  const glm::vec2 knob(on ? 118.0f : 42.0f, 40.0f);
  c.Fill([=](glm::vec2 p) { return Circle(p, knob + glm::vec2(0, 3), 30); }, glm::vec4(0, 0, 0, 0.18f));
  c.Fill([=](glm::vec2 p) { return Circle(p, knob, 29); }, glm::vec4(1, 1, 1, 1));
  return c.ToTexture();
}

// One row per prop kind. The folder and atlas names become parts of the written paths, and
// singleFiles also writes each icon as a file of its own.
struct KindArt {
  EProp kind;
  const char* folder;
  const char* atlas;
  bool singleFiles;
};

// A new kind needs a row here and a case in PropIconArt. The names must match the paths the
// screens load, including the spelling "Boxs".
const KindArt kKinds[] = {{EProp::Tweezer, "Tweezers", "TweezersAtlas", false},
                          {EProp::Flatiron, "Flatirons", "FlatironsAtlas", false},
                          {EProp::Theme, "Themes", "ThemesAtlas", false},
                          {EProp::Box, "Boxs", "BoxsAtlas", true}};

// Adds the page picture and the text describing its sprites, then the single icons if wanted.
// Picture and text compute the cells separately from the same id, so a layout change has to be
// made in both.
void AddAtlas(const KindArt& kind, std::vector<ArtFile>& out) {
  // Rounds the rows up: 16 ids in 4 columns give 4 rows and a 640 by 640 page.
  const int columns = 4, rows = (kPropIds + columns - 1) / columns, side = kPropIconSide;
  const std::string base = std::string("PropIcon/") + kind.folder + "/";
  const EProp k = kind.kind;
  out.push_back({base + kind.atlas + ".png", [k, columns, rows, side] {
                   auto page = eng::Texture::Create(columns * side, rows * side);
                   for (int id = 0; id < kPropIds; ++id) {
                     auto icon = PropIconArt(k, id);
                     // The page's pixel rows are counted from the opposite edge to the rects in
                     // the text. Id 5 is copied to (160, 320), and its rect starts at (160, 160).
                     const int x0 = (id % columns) * side, y0 = page->Height() - (id / columns + 1) * side;
                     for (int y = 0; y < side; ++y)
                       for (int x = 0; x < side; ++x) page->SetPixel(x0 + x, y0 + y, icon->GetPixel(x, y));
                   }
                   return page;
                 },
                 {}});
  eng::json::Json sprites = eng::json::Json::array();
  for (int id = 0; id < kPropIds; ++id) {
    sprites.push_back({{"name", std::to_string(id)}, {"rect", {(id % columns) * side, (id / columns) * side, side, side}}});
  }
  eng::json::Json atlas = {{"page", std::string(kind.atlas) + ".png"}, {"sprites", sprites}};
  // A null draw makes the writer store the text instead of a picture.
  out.push_back({base + kind.atlas + ".spriteatlas", nullptr, atlas.dump(1)});
  if (kind.singleFiles) {
    for (int id = 0; id < kPropIds; ++id)
      out.push_back({base + std::to_string(id) + ".png", [k, id] { return PropIconArt(k, id); }, {}});
  }
}

}  // namespace

// Serves both the atlas cells and the single files, which keeps the two identical. A kind without
// a case would give a blank canvas.
std::shared_ptr<eng::Texture> PropIconArt(EProp kind, int id) {
  Canvas c(kPropIconSide, kPropIconSide);
  const proplooks::PropLook look = proplooks::LookOf(kind, id);
  switch (kind) {
    case EProp::Tweezer: DrawTweezer(c, look); break;
    case EProp::Flatiron: DrawFlatiron(c, look); break;
    case EProp::Theme: DrawThemeScene(c, look, false); break;
    case EProp::Box: DrawBox(c, look); break;
  }
  return c.ToTexture();
}

std::vector<ArtFile> PropArt() {
  std::vector<ArtFile> out;
  for (const KindArt& kind : kKinds) AddAtlas(kind, out);
  // The shop's theme backgrounds: theme ids 1-3, any other the default (0).
  const struct {
    const char* name;
    int id;
  } themes[] = {{"default", 0}, {"wood", 1}, {"ocean", 2}, {"pink", 3}};
  for (const auto& t : themes) {
    // Copied into a local so the closure owns its value; it is called after this function and its
    // table are gone.
    const int id = t.id;
    out.push_back({std::string("ShopView/theme_") + t.name + ".jpg", [id] {
                     Canvas c(720, 420);
                     DrawThemeScene(c, proplooks::LookOf(EProp::Theme, id), true);
                     return c.ToTexture();
                   },
                   {}});
  }
  // The play screen per theme 0-3: its bottom panel and the place/remove switch.
  const char* bottoms[] = {"default", "wood", "beach", "pink"};
  for (int i = 0; i < 4; ++i) {
    const std::string dir = "Common/GameView/";
    char number[8];
    // File numbers start at 1, so theme 0 gets "001" and theme 3 gets "004".
    std::snprintf(number, sizeof number, "%03d", i + 1);
    out.push_back({dir + "bg_options_" + bottoms[i] + ".jpg", [i] { return Bottom(proplooks::LookOf(EProp::Theme, i)); }, {}});
    out.push_back({dir + "switchOn_" + number + ".png", [i] { return Switch(proplooks::LookOf(EProp::Theme, i), true); }, {}});
    out.push_back({dir + "switchOff_" + number + ".png", [i] { return Switch(proplooks::LookOf(EProp::Theme, i), false); }, {}});
  }
  return out;
}

}  // namespace uiart
