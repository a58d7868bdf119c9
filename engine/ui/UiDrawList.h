#pragma once
// The draw list of one sorted part of a canvas: its graphics' triangles in the
// canvas root's space, clipped by their masks, merged into batches of one
// texture, material and clip. What overlaps keeps its order; what does not may
// move into an earlier batch of its kind, so a list of rows costs a batch per
// kind of piece rather than per row. Rebuilt only when the canvas changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectBox.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

struct UiBatch {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;  // the base material with the batch's texture
  const Texture* texture = nullptr;
  const RenderTarget* target = nullptr;
  const Material* base = nullptr;
  int clip = -1;  // index of the clip rect, -1 unclipped
};

class UiDrawList {
 public:
  void Begin(std::string name);
  // geometry is in the graphic's local space; toRoot maps it into the canvas
  // root's. kept: the geometry stays as it is until End, so it is read there
  // instead of being copied now.
  void Add(const UiGeometry& geometry, const glm::mat4& toRoot, const std::shared_ptr<Material>& material,
           const RectBox* clip, int clipId, bool kept = false);
  void End();

  const std::vector<UiBatch>& Batches() const { return batches_; }
  size_t VertexCount() const;

  // The material every graphic without its own draws with.
  static const std::shared_ptr<Material>& DefaultMaterial();

 private:
  struct Open {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
  };
  // One piece as added: its triangles in root space and what batches it.
  struct Item {
    std::shared_ptr<Material> base;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTarget> target;
    int clip = -1;
    const UiGeometryPiece* source = nullptr;  // read at End through toRoot; else geometry
    glm::mat4 toRoot{1.0f};
    Open geometry;
    glm::vec2 lo{0.0f}, hi{0.0f};
    int depth = 0;
    size_t kind = 0;  // first item with the same texture, material and clip
    bool SameKind(const Item& o) const {
      return base == o.base && texture == o.texture && target == o.target && clip == o.clip;
    }
  };
  void Emit(Item& item);
  void Flush();

  std::vector<Item> items_;  // kept between rebuilds so their buffers are reused
  size_t itemCount_ = 0;
  std::vector<size_t> order_;
  std::vector<std::vector<size_t>> grid_;  // items by the cells they cover
  std::vector<size_t> seen_;
  std::vector<size_t> kinds_;  // the first item of each kind

  std::string name_;
  std::vector<UiBatch> batches_;
  std::vector<std::shared_ptr<Mesh>> meshPool_;
  size_t used_ = 0;
  Open open_;
  std::shared_ptr<Material> openBase_;
  std::shared_ptr<Texture> openTexture_;
  std::shared_ptr<RenderTarget> openTarget_;
  int openClip_ = -1;
  bool hasOpen_ = false;
};

}  // namespace eng
