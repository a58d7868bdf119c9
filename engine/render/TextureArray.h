#pragma once
// Layers of same-sized RGBA32 images sampled as one texture (a shader picks the
// layer by index). Row 0 at the bottom, like Texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class TextureArray {
 public:
  static constexpr int kMaxLayers = 256;
  // Sides are clamped to 1..Texture::kMaxSide, layers to 1..kMaxLayers.
  TextureArray(int width, int height, int layers);
  static std::shared_ptr<TextureArray> Create(int width, int height, int layers) {
    return std::make_shared<TextureArray>(width, height, layers);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Layers() const { return layers_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode mode) {
    filter_ = mode;
    ++version_;
  }

  // Copies a texture of the same size into a layer; false when sizes or the layer do not fit.
  bool SetLayer(int layer, const Texture& texture);
  bool SetLayerPixels(int layer, const std::vector<Color32>& pixels);
  Color32 GetPixel(int layer, int x, int y) const;
  const uint8_t* LayerData(int layer) const;
  const std::vector<Color32>& Pixels() const { return pixels_; }

  uint64_t Version() const { return version_; }

 private:
  int width_, height_, layers_;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
};

}  // namespace eng
