#include "tools/uiart/HomeArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/uiart/ArtCanvas.h"

namespace uiart {

namespace {

// Greys: multiplied by the template's tint, 1 keeps the tint itself.
glm::vec4 Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// A shape with a darker rim and a body that darkens towards its bottom from `from` (0..1 of the height).
void Shaded(Canvas& c, const Sdf& shape, float rim, float from = 0.55f, float bottom = 0.86f) {
  const float h = static_cast<float>(c.H());
  if (rim > 0) c.Fill(Grow(shape, rim), Grey(0.72f));
  c.Fill(shape, [=](glm::vec2 p) {
    const float t = std::clamp((p.y / h - from) / (1.0f - from), 0.0f, 1.0f);
    return Grey(1.0f + (bottom - 1.0f) * t);
  });
}

std::shared_ptr<eng::Texture> TabHome() {
  Canvas c(128, 128);
  auto roof = [](glm::vec2 p) { return Triangle(p, {64, 14}, {10, 62}, {118, 62}) - 4; };
  auto body = [](glm::vec2 p) { return RoundBox(p, {64, 86}, {40, 30}, 8); };
  auto chimney = [](glm::vec2 p) { return RoundBox(p, {94, 34}, {8, 16}, 3); };
  auto house = [=](glm::vec2 p) { return std::min({roof(p), body(p), chimney(p)}); };
  Shaded(c, house, 3);
  // The door and a window.
  c.Fill([](glm::vec2 p) { return RoundBox(p, {64, 98}, {12, 19}, 6); }, Grey(0.62f));
  c.Fill([](glm::vec2 p) { return RoundBox(p, {90, 80}, {9, 9}, 3); }, Grey(0.7f));
  c.Fill([](glm::vec2 p) { return Circle(p, {70, 100}, 2.5f); }, Grey(1.0f));
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> TabDaily() {
  Canvas c(128, 128);
  auto page = [](glm::vec2 p) { return RoundBox(p, {64, 72}, {48, 44}, 12); };
  Shaded(c, page, 3);
  // The header band and the rings.
  c.Fill([=](glm::vec2 p) { return std::max(page(p), p.y - 46); }, Grey(0.74f));
  for (float x : {42.0f, 86.0f}) {
    c.Fill([x](glm::vec2 p) { return Capsule(p, {x, 18}, {x, 40}, 6, 6); }, Grey(0.55f));
  }
  // Days, today marked.
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      const glm::vec2 at(36.0f + col * 28.0f, 70.0f + row * 24.0f);
      const bool today = row == 1 && col == 1;
      c.Fill([at, today](glm::vec2 p) { return RoundBox(p, at, glm::vec2(today ? 10.0f : 7.0f), 3); },
             Grey(today ? 0.55f : 0.78f));
    }
  }
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> TabShop() {
  Canvas c(128, 128);
  // The handle: the upper half of a ring.
  c.Fill([](glm::vec2 p) { return std::max({Circle(p, {64, 46}, 26), -Circle(p, {64, 46}, 17), p.y - 50}); },
         Grey(0.62f));
  auto bag = [](glm::vec2 p) { return RoundBox(p, {64, 82}, {46, 38}, 12); };
  Shaded(c, bag, 3);
  // A bead on the front.
  c.Fill([](glm::vec2 p) { return std::max(Circle(p, {64, 84}, 18), -Circle(p, {64, 84}, 7)); }, Grey(0.66f));
  c.Fill([](glm::vec2 p) { return Circle(p, {57, 77}, 3.5f); }, Grey(1.0f));
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> TabMyWork() {
  Canvas c(128, 128);
  // A framed bead picture on a shelf.
  auto frame = [](glm::vec2 p) { return RoundBox(p, {64, 54}, {42, 38}, 8); };
  Shaded(c, frame, 3, 0.6f, 0.9f);
  c.Fill([](glm::vec2 p) { return RoundBox(p, {64, 54}, {32, 28}, 4); }, Grey(0.84f));
  static const char* const kHeart[5] = {".X.X.", "XXXXX", "XXXXX", ".XXX.", "..X.."};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (kHeart[y][x] != 'X') continue;
      const glm::vec2 at(40.0f + x * 12.0f, 32.0f + y * 11.0f);
      c.Fill([at](glm::vec2 p) { return Circle(p, at, 5); }, Grey(0.55f));
    }
  }
  c.Fill([](glm::vec2 p) { return Capsule(p, {12, 106}, {116, 106}, 7, 7); }, Grey(0.7f));
  c.Fill([](glm::vec2 p) { return Capsule(p, {24, 115}, {24, 122}, 4, 4); }, Grey(0.6f));
  c.Fill([](glm::vec2 p) { return Capsule(p, {104, 115}, {104, 122}, 4, 4); }, Grey(0.6f));
  return c.ToTexture();
}

// The badges keep their left half plain (the tint itself), a darker lip along the bottom.
std::shared_ptr<eng::Texture> BadgeQuestion() {
  Canvas c(96, 96);
  auto disc = [](glm::vec2 p) { return Circle(p, {48, 48}, 45); };
  Shaded(c, disc, 0, 0.7f, 0.8f);
  // An inner ring, as a stamped coin has.
  c.Fill([](glm::vec2 p) { return std::abs(Circle(p, {48, 48}, 37)) - 1.5f; }, Grey(0.86f, 0.8f));
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> BadgeAd() {
  Canvas c(150, 72);
  auto pill = [](glm::vec2 p) { return RoundBox(p, {75, 36}, {73, 34}, 30); };
  Shaded(c, pill, 0, 0.72f, 0.8f);
  // A play button at the right end, clear of the label's place.
  c.Fill([](glm::vec2 p) { return Circle(p, {118, 36}, 20); }, Grey(0.72f));
  c.Fill([](glm::vec2 p) { return Triangle(p, {111, 25}, {111, 47}, {130, 36}) + 1; }, Grey(1.0f));
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> BadgeNew() {
  Canvas c(140, 72);
  // A ribbon: round at the left, a swallowtail at the right.
  auto ribbon = [](glm::vec2 p) {
    return std::max(RoundBox(p, {70, 36}, {68, 32}, 18), -Triangle(p, {141, 4}, {141, 68}, {122, 36}));
  };
  Shaded(c, ribbon, 0, 0.72f, 0.8f);
  c.Fill([](glm::vec2 p) { return std::max(std::abs(p.y - 10) - 1.5f, RoundBox(p, {70, 36}, {56, 32}, 18)); },
         Grey(0.85f, 0.9f));
  return c.ToTexture();
}

std::shared_ptr<eng::Texture> RatingStar() {
  Canvas c(128, 128);
  auto star = [](glm::vec2 p) { return Star(p, {64, 68}, 54, 0.5f); };
  Shaded(c, star, 4, 0.4f, 0.8f);
  // A bevel: a smaller star inside, a shade darker.
  c.Fill([](glm::vec2 p) { return Star(p, {64, 68}, 28, 0.5f); }, Grey(0.92f));
  return c.ToTexture();
}

// A grid cell's card in one sliced sprite: the white card and the cream mat the
// picture lies on (one layer where a card and a mat over it were two).
inline constexpr int kCardSide = 96;
inline constexpr float kCardMatInset = 17.0f;

std::shared_ptr<eng::Texture> CellCard() {
  Canvas c(kCardSide, kCardSide);
  const glm::vec2 mid(kCardSide / 2.0f);
  c.Fill([=](glm::vec2 p) { return RoundBox(p, mid, mid, 24); }, glm::vec4(1.0f));
  c.Fill([=](glm::vec2 p) { return RoundBox(p, mid, mid - glm::vec2(kCardMatInset), 14); },
         glm::vec4(251 / 255.0f, 243 / 255.0f, 232 / 255.0f, 1.0f));
  return c.ToTexture();
}

}  // namespace

std::vector<ArtFile> HomeArt() {
  return {
      {"Home/tab_home.png", TabHome, {}},           {"Home/tab_daily.png", TabDaily, {}},
      {"Home/tab_shop.png", TabShop, {}},           {"Home/tab_mywork.png", TabMyWork, {}},
      {"Home/badge_question.png", BadgeQuestion, {}}, {"Home/badge_ad.png", BadgeAd, {}},
      {"Home/badge_new.png", BadgeNew, {}},         {"Home/star.png", RatingStar, {}},
      {"Home/cell_card.png", CellCard, {}},
  };
}

}  // namespace uiart
