#pragma once
// What a graphic hands the canvas to draw: triangles in the graphic's local
// space, grouped into pieces by texture (a text may span atlas pages).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Texture;
class RenderTarget;

struct UiVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct UiGeometryPiece {
  std::shared_ptr<Texture> texture;       // null: untextured (white)
  std::shared_ptr<RenderTarget> target;   // a render target drawn as a texture
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  // The box of the vertices' x and y (empty: lo above hi).
  glm::vec2 lo{1e30f}, hi{-1e30f};
  void Grow(const glm::vec3& p) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
};

class UiGeometry {
 public:
  // Following triangles use that texture.
  void Use(std::shared_ptr<Texture> texture, std::shared_ptr<RenderTarget> target = nullptr);
  // An axis-aligned quad from lo to hi with uvs from uvLo to uvHi.
  void AddQuad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo, const glm::vec2& uvHi,
               const glm::vec4& color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  // Every piece of other after what is here.
  void Append(const UiGeometry& other);

  std::span<const UiGeometryPiece> Pieces() const { return {pieces_.data(), count_}; }
  bool Empty() const;
  // Keeps the pieces' buffers for the next fill: a rebuild then allocates little.
  void Clear();

 private:
  UiGeometryPiece& Current();
  UiGeometryPiece& Push();
  std::vector<UiGeometryPiece> pieces_;
  size_t count_ = 0;
};

}  // namespace eng
