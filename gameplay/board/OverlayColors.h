#pragma once
// Overlay pixel values shared by the board's texture code.
#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "gameplay/picture/PColor.h"

namespace DedodiZavo::overlay {

inline constexpr eng::Color32 kClear{0, 0, 0, 0};
inline constexpr eng::Color32 kBlack{0, 0, 0, 255};

inline eng::Color32 ToPixel(const ProtobufData::PColor& c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The colour at a share of its alpha; transparent stays transparent.
inline ProtobufData::PColor FitAlpha(const ProtobufData::PColor& c, float alpha) {
  if (c.a == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace DedodiZavo::overlay
