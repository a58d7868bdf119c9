#pragma once
// Layers and culling masks. A scene object sits on one of 32 layers; a camera
// draws the layers whose bits are set in its culling mask.
#include <cstdint>
#include <initializer_list>

namespace eng {

constexpr int kLayerCount = 32;

struct LayerMask {
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
  static constexpr uint32_t kNothing = 0u;

  static constexpr uint32_t Bit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
  }
  static constexpr uint32_t Of(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int layer : layers) mask |= Bit(layer);
    return mask;
  }
  static constexpr uint32_t AllBut(std::initializer_list<int> layers) { return kEverything & ~Of(layers); }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace eng
