/*
 * Gives a colour its printed form and a hash that agrees with its exact comparison.
 */
#include "gameplay/picture/PColor.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace ProtobufData {

std::string PColor::ToString() const {
  char buf[128];
  // Seven digits can print two colours alike that Equals tells apart.
  std::snprintf(buf, sizeof buf, "PColor<RGBA>(%.7g,%.7g,%.7g,%.7g,)", r, g, b, a);
  return buf;
}

size_t PColorHash::operator()(const PColor& c) const {
  // +0.0f turns -0 into 0 so that equal colours hash alike.
  uint64_t h = 1469598103934665603ull;
  for (float f : {c.r + 0.0f, c.g + 0.0f, c.b + 0.0f, c.a + 0.0f}) {
    h ^= std::bit_cast<uint32_t>(f);
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

}  // namespace ProtobufData
