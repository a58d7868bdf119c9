/*
 * Stores the layers one after another in a single pixel vector, rows in order within each. Both
 * setters end in SetLayerPixels, which replaces a whole layer and bumps the version; a rejected
 * layer is logged and changes nothing.
 */
#include "engine/render/TextureArray.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

TextureArray::TextureArray(int width, int height, int layers)
    : width_(std::clamp(width, 1, Texture::kMaxSide)),
      height_(std::clamp(height, 1, Texture::kMaxSide)),
      layers_(std::clamp(layers, 1, kMaxLayers)),
      pixels_(static_cast<size_t>(width_) * height_ * layers_) {}

bool TextureArray::SetLayer(int layer, const Texture& texture) {
  // Both sides are compared because a 2x8 texture has as many pixels as a 4x4 layer and would pass
  // the later count check.
  if (texture.Width() != width_ || texture.Height() != height_) {
    GetLogger("TextureArray")->error("texture {} is {}x{}, the array {} takes {}x{}", texture.Name(), texture.Width(),
                                     texture.Height(), name_, width_, height_);
    return false;
  }
  return SetLayerPixels(layer, texture.Pixels());
}

bool TextureArray::SetLayerPixels(int layer, const std::vector<Color32>& pixels) {
  const size_t layerSize = static_cast<size_t>(width_) * height_;
  if (layer < 0 || layer >= layers_ || pixels.size() != layerSize) {
    GetLogger("TextureArray")->error("array {}: layer {} with {} pixels does not fit", name_, layer, pixels.size());
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), pixels_.begin() + layerSize * layer);
  ++version_;
  return true;
}

Color32 TextureArray::GetPixel(int layer, int x, int y) const {
  if (layer < 0 || layer >= layers_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In a 4x2 array, layer 1, x 3, y 1 is index (1 * 2 + 1) * 4 + 3 = 15.
  return pixels_[(static_cast<size_t>(layer) * height_ + y) * width_ + x];
}

const uint8_t* TextureArray::LayerData(int layer) const {
  // Unlike GetPixel, a bad index is pulled to the nearest layer, so the pointer has a full layer
  // behind it.
  layer = std::clamp(layer, 0, layers_ - 1);
  return reinterpret_cast<const uint8_t*>(pixels_.data() + static_cast<size_t>(layer) * width_ * height_);
}

}  // namespace eng
