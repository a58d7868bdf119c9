/*
 * Keeps an RGBA image in memory and answers plain and filtered reads from it. Changes to pixels,
 * size or sampling modes end in Touch, which is how a renderer learns of them. Reads go through
 * WrapCoord, so any coordinate yields a pixel. A sprite shares ownership of its texture and turns
 * its pixel rect into texture coordinates.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
int ClampSide(int side) { return std::clamp(side, 1, Texture::kMaxSide); }

// Each channel is rounded to nearest, not cut off: from 10 to 20 at t = 0.25 gives 12.5, stored as
// 13. With t in 0..1 the result lies between the inputs and fits a byte.
Color32 Lerp(Color32 a, Color32 b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(ClampSide(width)), height_(ClampSide(height)), pixels_(static_cast<size_t>(width_) * height_) {}

std::shared_ptr<Texture> Texture::Create(int width, int height) { return std::make_shared<Texture>(width, height); }

void Texture::Touch() {
  ++version_;
  dirty_ = true;
}

void Texture::SetFilter(FilterMode mode) {
  if (filter_ == mode) return;
  filter_ = mode;
  Touch();
}

void Texture::SetWrap(WrapMode mode) {
  if (wrap_ == mode) return;
  wrap_ = mode;
  Touch();
}

int Texture::WrapCoord(int value, int size) const {
  if (wrap_ == WrapMode::Clamp) return std::clamp(value, 0, size - 1);
  // The remainder takes the sign of value, so negatives are shifted up: with size 4, -1 stays -1
  // and then becomes 3, the last pixel.
  int m = value % size;
  return m < 0 ? m + size : m;
}

Color32 Texture::GetPixel(int x, int y) const {
  x = WrapCoord(x, width_);
  y = WrapCoord(y, height_);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
  Touch();
}

bool Texture::SetPixels(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  Touch();
  return true;
}

bool Texture::SetPixels(const uint8_t* rgba, size_t byteCount) {
  if (!rgba || byteCount != ByteSize()) return false;
  std::memcpy(pixels_.data(), rgba, byteCount);
  Touch();
  return true;
}

void Texture::Fill(Color32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  Touch();
}

void Texture::Resize(int width, int height) {
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
  Touch();
}

Color32 Texture::Sample(float u, float v) const {
  // Pixel centres lie at half steps; the shift puts them on whole numbers. With width 4 and u =
  // 0.5, x is 1.5: bilinear mixes pixels 1 and 2 equally, while Point adds the half back and reads
  // pixel 2.
  float x = u * width_ - 0.5f;
  float y = v * height_ - 0.5f;
  if (filter_ == FilterMode::Point) {
    return GetPixel(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
  }
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - x0;
  float fy = y - y0;
  // Neighbours past an edge are wrapped by GetPixel, so under Repeat the last column blends with
  // the first.
  Color32 bottom = Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
  Color32 top = Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
  return Lerp(bottom, top, fy);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteRect rect, float pivotX, float pivotY,
                                       float pixelsPerUnit) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  // A negative side, as in the default rect, selects the whole texture; a zero side is kept.
  if (rect.width < 0 || rect.height < 0) rect = {0, 0, w, h};
  rect.x = std::clamp(rect.x, 0.0f, w);
  rect.y = std::clamp(rect.y, 0.0f, h);
  // x is clamped first, so w - rect.x cannot be negative. In a texture 64 wide, x = 50 with width
  // 30 is cut to 14.
  rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
  rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivotX = pivotX;
  sprite->pivotY = pivotY;
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return sprite;
}

float Sprite::U0() const { return texture ? rect.x / texture->Width() : 0.0f; }
float Sprite::V0() const { return texture ? rect.y / texture->Height() : 0.0f; }
float Sprite::U1() const { return texture ? (rect.x + rect.width) / texture->Width() : 0.0f; }
float Sprite::V1() const { return texture ? (rect.y + rect.height) / texture->Height() : 0.0f; }

}  // namespace eng
