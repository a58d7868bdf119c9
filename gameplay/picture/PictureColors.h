#pragma once
// The one way a picture pixel becomes a palette colour. The play loop builds the
// palette with it and the board looks cells up with it, so every opaque cell
// finds its palette entry.
#include <vector>

#include "engine/assets/SvgReader.h"
#include "engine/render/Texture.h"
#include "gameplay/picture/PColor.h"

class PictureColors {
 public:
  static ProtobufData::PColor FromPixel(eng::Color32 pixel) {
    return {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f};
  }
  // Distinct opaque colours in first-seen order, rows from the bottom, each row
  // left to right; opaqueCount (when given) gets the number of opaque pixels.
  static std::vector<ProtobufData::PColor> Palette(const eng::Texture& texture, int* opaqueCount = nullptr);
  // Distinct fill colours of every circle in document order; circleCount gets the count.
  static std::vector<ProtobufData::PColor> Palette(const eng::SvgDocument& doc, int* circleCount = nullptr);
};
