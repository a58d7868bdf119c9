/*
 * Rasterises shapes given as signed distance functions into a float buffer, then converts that to
 * a texture. Distances are sampled at pixel centres and taken to be in pixels, which is what makes
 * an edge one pixel soft. Order matters: a fill lies over what came before it, and a cut removes
 * only what has been drawn so far.
 */
#include "tools/uiart/ArtCanvas.h"

#include <cmath>

namespace uiart {

void Canvas::Fill(const Sdf& sdf, const std::function<glm::vec4(glm::vec2)>& colour) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const float d = sdf(p);
      if (d > 1.0f) continue;
      // Distance becomes coverage: -0.5 or less is full, 0 is half, 0.25 is a quarter, and 0.5 or
      // more is none.
      Blend(x, y, colour(p), std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

void Canvas::Cut(const Sdf& sdf) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float d = sdf(glm::vec2(x + 0.5f, y + 0.5f));
      if (d > 1.0f) continue;
      // Scaling all four channels together keeps the pixel premultiplied.
      px_[static_cast<size_t>(y) * w_ + x] *= 1.0f - std::clamp(0.5f - d, 0.0f, 1.0f);
    }
  }
}

std::shared_ptr<eng::Texture> Canvas::ToTexture() const {
  auto t = eng::Texture::Create(w_, h_);
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const glm::vec4 c = px_[static_cast<size_t>(y) * w_ + x];
      // Divides the alpha back out: a stored 0.4 at alpha 0.5 becomes 0.8. Empty pixels become
      // black rather than dividing by zero.
      const glm::vec3 rgb = c.a > 0 ? glm::vec3(c) / c.a : glm::vec3(0.0f);
      t->SetPixel(x, h_ - 1 - y, {b(rgb.r), b(rgb.g), b(rgb.b), b(c.a)});
    }
  }
  return t;
}

// Premultiplied "over".
void Canvas::Blend(int x, int y, glm::vec4 c, float cover) {
  glm::vec4& d = px_[static_cast<size_t>(y) * w_ + x];
  const float a = c.a * cover;
  d = glm::vec4(glm::vec3(c) * a, a) + d * (1.0f - a);
}

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  // The half size includes the rounding. With half (40, 30) and r = 8, a point 40 right of the
  // centre gives q = (8, -22) and a distance of 8 + 0 - 8 = 0, right on the edge.
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb) {
  const glm::vec2 pa = p - a, ba = b - a;
  // The nearest point's fraction along the axis, which also blends the radii: halfway between 6
  // and 2 the radius is 4. The ends must differ, or this divides zero by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - (ra + (rb - ra) * h);
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Distance to the nearest edge, negative inside (either winding).
  const glm::vec2 e[3] = {b - a, c - b, a - c};
  const glm::vec2 v[3] = {p - a, p - b, p - c};
  float d = 1e9f;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 q = v[i] - e[i] * std::clamp(glm::dot(v[i], e[i]) / glm::dot(e[i], e[i]), 0.0f, 1.0f);
    d = std::min(d, glm::dot(q, q));
  }
  // The sign of the winding, so that one inside test serves both corner orders.
  const float s = e[0].x * e[2].y - e[0].y * e[2].x > 0 ? 1.0f : -1.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) inside = inside && s * (v[i].x * e[i].y - v[i].y * e[i].x) >= 0;
  return inside ? -std::sqrt(d) : std::sqrt(d);
}

float Star(glm::vec2 p, glm::vec2 c, float r, float inner) {
  // Folded into one point's wedge, then the distance to that point's edge.
  const glm::vec2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
  glm::vec2 q(std::abs(p.x - c.x), c.y - p.y);  // y up from here on
  // Each fold mirrors the point only if it lies beyond that line; the max leaves other points
  // where they are.
  q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
  q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
  q.x = std::abs(q.x);
  q.y -= r;
  // With the tip moved to the origin, ba * r runs from the tip to the notch, which lies inner * r
  // from the centre: 27 for r = 54 and inner = 0.5. That is why h is clamped to r and not to 1.
  const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
  const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
  const float side = q.y * ba.x - q.x * ba.y;
  return glm::length(q - ba * h) * (side > 0 ? 1.0f : -1.0f);
}

}  // namespace uiart
