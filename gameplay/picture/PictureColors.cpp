/*
 * Collects the distinct colours of a bitmap or of a vector picture's circles. Both Palette
 * overloads keep a table beside the list, so a repeat is found without scanning; IndexOf is the
 * plain scan over a finished palette.
 */
#include "gameplay/picture/PictureColors.h"

#include "gameplay/picture/PColorTable.h"
#include "gameplay/picture/PPicture.h"

using ProtobufData::PColor;

int ProtobufData::PPicture::IndexOf(const PColor& c) const {
  for (size_t i = 0; i < ColorTypes.size(); ++i) {
    if (ColorTypes[i].Equals(c)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<PColor> PictureColors::Palette(const eng::Texture& texture, int* opaqueCount) {
  std::vector<PColor> palette;
  ProtobufData::PColorTable seen;
  int opaque = 0;
  // Neighbours mostly share a colour: the last one seen needs no look-up.
  eng::Color32 last{0, 0, 0, 0};
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) {
      eng::Color32 p = texture.GetPixel(x, y);
      // Only alpha 0 is left out; a half-transparent pixel counts as opaque. This also means the
      // clear start value of last never matches a pixel that gets past here.
      if (p.a == 0) continue;
      ++opaque;
      if (p == last) continue;
      last = p;
      PColor c = FromPixel(p);
      if (seen.Insert(c, static_cast<int>(palette.size()))) palette.push_back(c);
    }
  }
  if (opaqueCount) *opaqueCount = opaque;
  return palette;
}

std::vector<PColor> PictureColors::Palette(const eng::SvgDocument& doc, int* circleCount) {
  std::vector<PColor> palette;
  ProtobufData::PColorTable seen;
  int count = 0;
  doc.ForEachCircle([&](const eng::SvgElement& e) {
    ++count;
    PColor c(e.fill);
    // The size before the append is the new colour's place, so table and palette agree; a repeat
    // changes neither.
    if (seen.Insert(c, static_cast<int>(palette.size()))) palette.push_back(c);
  });
  if (circleCount) *circleCount = count;
  return palette;
}
