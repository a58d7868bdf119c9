#pragma once
// A texture made at run time: RGBA32 pixels in memory, row 0 at the bottom.
// Every change bumps Version() and sets the dirty flag; a renderer compares the
// version with the one it uploaded, so it uploads once per frame however many
// pixels changed in between.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  static constexpr int kMaxSide = 4096;

  // Transparent black pixels; sides are clamped to 1..kMaxSide.
  Texture(int width, int height);
  static std::shared_ptr<Texture> Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode mode);
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode mode);

  // Outside the texture the wrap mode decides which pixel is read.
  Color32 GetPixel(int x, int y) const;
  // Outside the texture: ignored.
  void SetPixel(int x, int y, Color32 color);
  // Whole texture, row 0 at the bottom; false (nothing changed) when the size is wrong.
  bool SetPixels(const std::vector<Color32>& pixels);
  bool SetPixels(const uint8_t* rgba, size_t byteCount);
  void Fill(Color32 color);
  // New size, cleared to transparent black.
  void Resize(int width, int height);
  // Sample at normalised coordinates (0..1, v up) with the filter and wrap settings.
  Color32 Sample(float u, float v) const;

  const std::vector<Color32>& Pixels() const { return pixels_; }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  size_t ByteSize() const { return pixels_.size() * sizeof(Color32); }

  uint64_t Version() const { return version_; }
  bool IsDirty() const { return dirty_; }
  // Called by the renderer after it uploaded the current version.
  void ClearDirty() { dirty_ = false; }

 private:
  void Touch();
  int WrapCoord(int value, int size) const;

  int width_ = 1;
  int height_ = 1;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  bool dirty_ = true;
};

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A part of a texture drawn as one picture. rect in pixels (y up from the bottom
// row); pivot normalised within the rect (0.5, 0.5 is the centre).
struct Sprite {
  std::shared_ptr<Texture> texture;
  std::string name;
  SpriteRect rect;
  float pivotX = 0.5f, pivotY = 0.5f;
  float pixelsPerUnit = 100.0f;

  // The whole texture, or rect clamped to it; none for no texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteRect rect = {-1, -1, -1, -1},
                                        float pivotX = 0.5f, float pivotY = 0.5f, float pixelsPerUnit = 100.0f);
  // Texture coordinates of the rect's corners.
  float U0() const;
  float V0() const;
  float U1() const;
  float V1() const;
};

}  // namespace eng
