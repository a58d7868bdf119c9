/*
 * Builds a small set of interface parts in code: white rounded shapes drawn pixel by pixel, and
 * helpers that create and style objects using them. ShapeOf is the one source of a slice's name,
 * size and radius, so the drawn texture, its border and its path stay in step. SliceSprite draws a
 * shape on first use and keeps it, and Register offers them all to UiSprites under their paths.
 */
#include "engine/ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/scene/SceneObject.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace eng::kit {

namespace {

struct Shape {
  const char* file;
  int side;    // square texture
  int radius;  // corner radius in pixels
};

Shape ShapeOf(Slice slice) {
  switch (slice) {
    case Slice::Panel: return {"panel", 64, 24};
    case Slice::Button: return {"button", 96, 40};
    case Slice::Row: return {"row", 48, 12};
    case Slice::Badge: return {"badge", 48, 24};
  }
  return {"panel", 64, 24};
}

}  // namespace

std::string SlicePath(Slice slice) { return std::string("Main/Texture/UI/Kit/") + ShapeOf(slice).file + ".png"; }

glm::vec4 SliceBorder(Slice slice) {
  // The corner plus a pixel of its anti-aliased edge.
  const float b = static_cast<float>(ShapeOf(slice).radius + 1);
  return {b, b, b, b};
}

std::shared_ptr<Texture> DrawSlice(Slice slice) {
  const Shape shape = ShapeOf(slice);
  auto texture = Texture::Create(shape.side, shape.side);
  texture->SetName(SlicePath(slice));
  texture->SetWrap(WrapMode::Clamp);
  const float r = static_cast<float>(shape.radius);
  const float side = static_cast<float>(shape.side);
  for (int y = 0; y < shape.side; ++y) {
    for (int x = 0; x < shape.side; ++x) {
      // Distance from the pixel centre to the rounded rect's inner corner box.
      const float px = x + 0.5f, py = y + 0.5f;
      // Zero between the corner centres, so straight edges measure along one axis only. For the
      // panel (side 64, radius 24), pixel (0, 32) has dx 23.5 and dy 0, giving coverage 1; pixel
      // (0, 0) has 23.5 in both, a distance of about 33.2, giving 0.
      const float dx = std::max({r - px, px - (side - r), 0.0f});
      const float dy = std::max({r - py, py - (side - r), 0.0f});
      const float coverage = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      texture->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(coverage * 255.0f))});
    }
  }
  return texture;
}

const std::shared_ptr<Sprite>& SliceSprite(Slice slice) {
  static std::map<Slice, std::shared_ptr<Sprite>> sprites;
  // References into a map survive later insertions, so the one returned stays valid.
  std::shared_ptr<Sprite>& sprite = sprites[slice];
  if (!sprite) {
    sprite = Sprite::Create(DrawSlice(slice));
    sprite->name = ShapeOf(slice).file;
  }
  return sprite;
}

void Register() {
  for (Slice s : kAllSlices) UiSprites::Register(SlicePath(s), SliceSprite(s));
}

void Style(UiImage& image, Slice slice, const glm::vec4& colour) {
  image.SetSprite(SliceSprite(slice));
  image.SetKind(ImageKind::Sliced);
  // The border comes from the same slice as the sprite; a mismatch would cut through the rounded
  // corners and stretch them.
  image.SetBorder(SliceBorder(slice));
  image.SetColor(colour);
}

void Style(UiText& text, int fontSize, const glm::vec4& colour) {
  text.SetFont(FontLibrary::kDefaultFont);
  text.SetFontSize(fontSize);
  text.SetColor(colour);
}

std::string HexOf(const glm::vec4& colour) {
  // Values outside 0 to 1 are clamped, so each takes exactly two digits; 0.5 gives 127.5, which
  // rounds to 128 and prints as 80.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Room for the hash sign, eight digits and the closing zero.
  char out[10];
  std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a));
  return out;
}

SceneObject* Stretched(const std::string& name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<UiRect>();
  // Anchored to the parent's opposite corners with no size added, the rect follows the parent's
  // size.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
  return o;
}

SceneObject* Placed(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<UiRect>();
  r->SetAnchors(anchor, anchor);
  // Pivot and anchor are the same point, so with anchor {1, 1} and position 0 the object's own
  // corner sits on the parent's matching corner.
  r->SetPivot(anchor);
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta(size);
  return o;
}

UiText* CentredText(const std::string& name, SceneObject* parent, const std::string& text, int fontSize,
                    const glm::vec4& colour) {
  auto* t = Stretched(name, parent)->AddComponent<UiText>();
  Style(*t, fontSize, colour);
  t->SetAlignment(TextAlign::Center, TextVAlign::Middle);
  t->SetWrap(true);
  t->SetText(text);
  return t;
}

}  // namespace eng::kit
