#include "engine/ui/UiGeometry.h"

namespace eng {

void UiGeometry::Use(std::shared_ptr<Texture> texture, std::shared_ptr<RenderTarget> target) {
  if (!pieces_.empty() && pieces_.back().texture == texture && pieces_.back().target == target) return;
  if (!pieces_.empty() && pieces_.back().vertices.empty()) {
    pieces_.back().texture = std::move(texture);
    pieces_.back().target = std::move(target);
    return;
  }
  UiGeometryPiece piece;
  piece.texture = std::move(texture);
  piece.target = std::move(target);
  pieces_.push_back(std::move(piece));
}

UiGeometryPiece& UiGeometry::Current() {
  if (pieces_.empty()) pieces_.emplace_back();
  return pieces_.back();
}

void UiGeometry::AddQuad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo, const glm::vec2& uvHi,
                         const glm::vec4& color) {
  UiGeometryPiece& p = Current();
  const uint32_t base = static_cast<uint32_t>(p.vertices.size());
  p.vertices.push_back({{lo.x, lo.y, 0}, {uvLo.x, uvLo.y}, color});
  p.vertices.push_back({{lo.x, hi.y, 0}, {uvLo.x, uvHi.y}, color});
  p.vertices.push_back({{hi.x, hi.y, 0}, {uvHi.x, uvHi.y}, color});
  p.vertices.push_back({{hi.x, lo.y, 0}, {uvHi.x, uvLo.y}, color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
}

void UiGeometry::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  UiGeometryPiece& p = Current();
  const uint32_t base = static_cast<uint32_t>(p.vertices.size());
  p.vertices.push_back(a);
  p.vertices.push_back(b);
  p.vertices.push_back(c);
  for (uint32_t i : {0u, 1u, 2u}) p.indices.push_back(base + i);
}

bool UiGeometry::Empty() const {
  for (const auto& p : pieces_) {
    if (!p.indices.empty()) return false;
  }
  return true;
}

}  // namespace eng
