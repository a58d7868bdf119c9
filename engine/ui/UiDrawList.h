#pragma once
// The draw list of one sorted part of a canvas: its graphics' triangles in the
// canvas root's space, clipped by their masks, merged into batches while the
// texture, material and clip stay the same. Rebuilt only when the canvas changed.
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
  // geometry is in the graphic's local space; toRoot maps it into the canvas root's.
  void Add(const UiGeometry& geometry, const glm::mat4& toRoot, const std::shared_ptr<Material>& material,
           const RectBox* clip, int clipId);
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
  UiBatch& BatchFor(const UiGeometryPiece& piece, const std::shared_ptr<Material>& material, int clipId);
  void Flush();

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
