#pragma once
// A palette colour (RGBA 0..1). Palette look-ups compare all four floats exactly:
// two colours that differ in the last bit of one channel are two entries.
#include <string>

#include <glm/glm.hpp>

namespace ProtobufData {

struct PColor {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

  PColor() = default;
  PColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  explicit PColor(const glm::vec4& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}

  bool Equals(const PColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool sameColor(const glm::vec4& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  bool operator==(const PColor& o) const { return Equals(o); }
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  // "PColor<RGBA>(1,0,0.5,1,)"
  std::string ToString() const;
};

// Hash over the exact bits, for palette look-ups on large pictures.
struct PColorHash {
  size_t operator()(const PColor& c) const;
};

}  // namespace ProtobufData
