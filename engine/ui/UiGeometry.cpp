/*
 * Gathers triangles into pieces, one for each run that shares a texture and render target. Use
 * chooses the piece, and AddQuad, AddTriangle and Append write to the last one. Only the first
 * count_ entries of pieces_ are live; those beyond keep their buffers for reuse.
 */
#include "engine/ui/UiGeometry.h"

namespace eng {

void UiGeometry::Use(std::shared_ptr<Texture> texture, std::shared_ptr<RenderTarget> target) {
  if (count_ > 0) {
    UiGeometryPiece& last = pieces_[count_ - 1];
    // Only the last piece is compared, so textures A, B, A make three pieces and the drawing order
    // is kept.
    if (last.texture == texture && last.target == target) return;
    // A piece without vertices is retargeted, so repeated Use calls leave no empty pieces behind.
    if (last.vertices.empty()) {
      last.texture = std::move(texture);
      last.target = std::move(target);
      return;
    }
  }
  UiGeometryPiece& piece = Push();
  piece.texture = std::move(texture);
  piece.target = std::move(target);
}

UiGeometryPiece& UiGeometry::Push() {
  // Growing the vector may move the pieces, so a reference taken before a Push must not be used
  // after it.
  if (count_ == pieces_.size()) pieces_.emplace_back();
  UiGeometryPiece& piece = pieces_[count_++];
  piece.texture.reset();
  piece.target.reset();
  piece.vertices.clear();
  piece.indices.clear();
  piece.lo = glm::vec2(1e30f);
  piece.hi = glm::vec2(-1e30f);
  return piece;
}

void UiGeometry::Clear() {
  for (size_t i = 0; i < count_; ++i) {
    // Lets go of the textures at once; the vertex and index buffers are emptied when Push reuses
    // the piece.
    pieces_[i].texture.reset();
    pieces_[i].target.reset();
  }
  count_ = 0;
}

UiGeometryPiece& UiGeometry::Current() {
  // Drawing without a prior Use gets an untextured piece.
  if (count_ == 0) Push();
  return pieces_[count_ - 1];
}

void UiGeometry::AddQuad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo, const glm::vec2& uvHi,
                         const glm::vec4& color) {
  UiGeometryPiece& p = Current();
  const size_t base = p.vertices.size();
  p.vertices.resize(base + 4);
  UiVertex* v = &p.vertices[base];
  v[0] = {{lo.x, lo.y, 0}, {uvLo.x, uvLo.y}, color};
  v[1] = {{lo.x, hi.y, 0}, {uvLo.x, uvHi.y}, color};
  v[2] = {{hi.x, hi.y, 0}, {uvHi.x, uvHi.y}, color};
  v[3] = {{hi.x, lo.y, 0}, {uvHi.x, uvLo.y}, color};
  const size_t at = p.indices.size();
  p.indices.resize(at + 6);
  const uint32_t b = static_cast<uint32_t>(base);
  uint32_t* i = &p.indices[at];
  // Two triangles share the diagonal from lo to hi: with 8 vertices already present the indices
  // are 8, 9, 10 and 8, 10, 11.
  i[0] = b;
  i[1] = b + 1;
  i[2] = b + 2;
  i[3] = b;
  i[4] = b + 2;
  i[5] = b + 3;
  p.Grow({lo.x, lo.y, 0});
  p.Grow({hi.x, hi.y, 0});
}

void UiGeometry::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  UiGeometryPiece& p = Current();
  const uint32_t base = static_cast<uint32_t>(p.vertices.size());
  p.vertices.push_back(a);
  p.vertices.push_back(b);
  p.vertices.push_back(c);
  p.Grow(a.position);
  p.Grow(b.position);
  p.Grow(c.position);
  for (uint32_t i : {0u, 1u, 2u}) p.indices.push_back(base + i);
}

void UiGeometry::Append(const UiGeometry& other) {
  for (const UiGeometryPiece& piece : other.Pieces()) {
    if (piece.indices.empty()) continue;
    Use(piece.texture, piece.target);
    UiGeometryPiece& p = Current();
    const uint32_t base = static_cast<uint32_t>(p.vertices.size());
    p.vertices.insert(p.vertices.end(), piece.vertices.begin(), piece.vertices.end());
    p.lo = glm::min(p.lo, piece.lo);
    p.hi = glm::max(p.hi, piece.hi);
    // Indices count from the piece's own start, so they shift by the vertices already here: after
    // 4 vertices, index 0 becomes 4.
    for (uint32_t i : piece.indices) p.indices.push_back(base + i);
  }
}

bool UiGeometry::Empty() const {
  for (const auto& p : Pieces()) {
    // Use can open a piece that never receives triangles, so the piece count alone does not tell.
    if (!p.indices.empty()) return false;
  }
  return true;
}

}  // namespace eng
