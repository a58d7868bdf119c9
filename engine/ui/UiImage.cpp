/*
 * Turns a sprite, a rect and a tint into quads or triangles, by one of three layouts that Fill
 * selects. The setters store cleaned values and call Touch, which makes the base class's Filled
 * run Fill again. Sprites come directly, by path, or from an atlas that may deliver later through
 * a callback. Texture coordinates are always worked out within the sprite's own part of its
 * texture.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(UiImage, "UI.Image")

namespace {
struct UvBox {
  glm::vec2 lo{0.0f}, hi{1.0f};
};
UvBox UvsOf(const Sprite* sprite) {
  // Without a sprite the default box covers 0 to 1.
  if (!sprite) return {};
  return {{sprite->U0(), sprite->V0()}, {sprite->U1(), sprite->V1()}};
}
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t) { return a + (b - a) * t; }
}  // namespace

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  Touch();
}
void UiImage::SetSpriteFromAtlas(const std::string& tag, const std::string& spriteName, const std::string& askedBy) {
  // Held weakly, so a pending atlas does not keep the image alive; a sprite that arrives after the
  // image is gone or destroyed is dropped.
  std::weak_ptr<Component> self = weak_from_this();
  auto late = [self](std::shared_ptr<Sprite> sprite) {
    auto held = self.lock();
    if (held && !held->IsDestroyed()) static_cast<UiImage*>(held.get())->SetSprite(std::move(sprite));
  };
  SetSprite(UiSprites::FindInAtlas(tag, spriteName, askedBy, late));
}

void UiImage::SetKind(ImageKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  Touch();
}
void UiImage::SetBorder(const glm::vec4& border) {
  border_ = glm::max(glm::vec4(FiniteOr0(glm::vec2(border)), FiniteOr0(glm::vec2(border.z, border.w))), glm::vec4(0.0f));
  Touch();
}
void UiImage::SetFillAmount(float amount) {
  // A non-finite amount becomes 0, so even positive infinity gives an empty fill, not a full one.
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (a == fillAmount_) return;
  fillAmount_ = a;
  Touch();
}

void UiImage::SetNativeSize() {
  glm::vec2 size;
  // Without a rect or a sprite the size is left as it is.
  if (UiRect* rect = Rect(); rect && PreferredSize(0, size)) rect->SetSize(size);
}

bool UiImage::PreferredSize(float, glm::vec2& out) {
  if (!sprite_) return false;
  out = {sprite_->rect.width, sprite_->rect.height};
  return true;
}

void UiImage::Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  // Must come before the triangles, which join the piece chosen here; a null texture gives plain
  // colour.
  out.Use(sprite_ ? sprite_->texture : nullptr);
  switch (kind_) {
    case ImageKind::Simple: {
      const UvBox uv = UvsOf(sprite_.get());
      out.AddQuad(rect.min, rect.Max(), uv.lo, uv.hi, tint);
      break;
    }
    case ImageKind::Sliced: FillSliced(out, rect, tint); break;
    case ImageKind::RadialFill: FillRadial(out, rect, tint); break;
  }
}

void UiImage::FillSliced(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  const UvBox uv = UvsOf(sprite_.get());
  const glm::vec2 spriteSize = sprite_ ? glm::vec2(sprite_->rect.width, sprite_->rect.height) : glm::vec2(1.0f);
  glm::vec2 lo(border_.x, border_.y), hi(border_.z, border_.w);
  // Borders wider than the rect shrink together so the halves meet.
  for (int axis = 0; axis < 2; ++axis) {
    const float sum = lo[axis] + hi[axis];
    if (sum > rect.size[axis] && sum > 0) {
      // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and they meet with
      // no middle between them.
      const float k = rect.size[axis] / sum;
      lo[axis] *= k;
      hi[axis] *= k;
    }
  }
  const glm::vec2 xs[4] = {rect.min, rect.min + lo, rect.Max() - hi, rect.Max()};
  // Uses the unshrunk borders, so a squeezed corner still shows its whole part of the sprite,
  // scaled down instead of cropped.
  const glm::vec2 uvBorderLo = glm::vec2(border_.x, border_.y) / spriteSize;
  const glm::vec2 uvBorderHi = glm::vec2(border_.z, border_.w) / spriteSize;
  // A border of 16 on a sprite 64 wide is a quarter of it; if the sprite spans u 0.5 to 1.0, the
  // cut lies at 0.5 + 0.5 * 0.25 = 0.625.
  const glm::vec2 us[4] = {uv.lo, Lerp(uv.lo, uv.hi, uvBorderLo), Lerp(uv.lo, uv.hi, glm::vec2(1.0f) - uvBorderHi), uv.hi};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const glm::vec2 p0(xs[x].x, xs[y].y), p1(xs[x + 1].x, xs[y + 1].y);
      // A zero border makes an empty row or column, so with no borders at all only the middle quad
      // is drawn.
      if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0) continue;
      out.AddQuad(p0, p1, {us[x].x, us[y].y}, {us[x + 1].x, us[y + 1].y}, tint);
    }
  }
}

void UiImage::FillRadial(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  // The size check also protects the division by rect.size in vertex below.
  if (fillAmount_ <= 0.0f || rect.size.x <= 0 || rect.size.y <= 0) return;
  const UvBox uv = UvsOf(sprite_.get());
  const glm::vec2 centre = rect.Center();
  const glm::vec2 half = rect.size * 0.5f;
  auto vertex = [&](const glm::vec2& p) {
    UiVertex v;
    v.position = {p.x, p.y, 0};
    v.uv = Lerp(uv.lo, uv.hi, (p - rect.min) / rect.size);
    v.color = tint;
    return v;
  };
  // Where the ray from the centre at that angle (clockwise from up) leaves the rect.
  auto edge = [&](float angle) {
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    // tx and ty are the distances to the vertical and horizontal sides, and the ray leaves at the
    // nearer one. A direction almost parallel to a side would divide by nearly zero, so that side
    // is put out of reach.
    const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return centre + dir * std::min(tx, ty);
  };
  const float twoPi = 6.28318530718f;
  const float end = fillAmount_ * twoPi;
  // Break at each corner so the straight sides stay straight.
  std::vector<float> angles{0.0f};
  // In rising order, as neighbouring angles are joined into triangles. A square has its corners at
  // 45, 135, 225 and 315 degrees; filled to 0.5 it ends at 180, giving the angles 0, 45, 135, 180
  // and three triangles.
  const float cornerAngles[4] = {std::atan2(half.x, half.y), twoPi * 0.5f - std::atan2(half.x, half.y),
                                 twoPi * 0.5f + std::atan2(half.x, half.y), twoPi - std::atan2(half.x, half.y)};
  for (float a : cornerAngles) {
    if (a < end) angles.push_back(a);
  }
  angles.push_back(end);
  const UiVertex c = vertex(centre);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    out.AddTriangle(c, vertex(edge(angles[i])), vertex(edge(angles[i + 1])));
  }
}

void UiImage::ReadFields(TemplateFields& f) {
  UiGraphic::ReadFields(f);
  std::string path;
  if (f.AssetPath("sprite", path) && !path.empty()) {
    // Assigned without SetSprite, since the Touch at the end covers every field read here.
    sprite_ = UiSprites::Find(path, f.TemplateName() + ":" + f.NodePath());
  }
  // A sprite of an atlas known by tag: {"atlas": "Icons", "spriteName": "coin"}.
  std::string tag, spriteName;
  if (f.Read("atlas", tag) && f.Read("spriteName", spriteName)) {
    SetSpriteFromAtlas(tag, spriteName, f.TemplateName() + ":" + f.NodePath());
  }
  std::string kind;
  // An unrecognised name means Simple; a missing field keeps the current kind.
  if (f.Read("type", kind)) kind_ = kind == "Sliced" ? ImageKind::Sliced : kind == "Filled" ? ImageKind::RadialFill : ImageKind::Simple;
  glm::vec4 border = border_;
  if (f.Read("border", border)) SetBorder(border);
  float amount = fillAmount_;
  if (f.Read("fillAmount", amount)) SetFillAmount(amount);
  Touch();
}

}  // namespace eng
