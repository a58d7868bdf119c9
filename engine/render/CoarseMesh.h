#pragma once
// A coarse stand-in for a mesh seen from far away: its vertices merged in the
// cells of a small grid over its box, the triangles that collapse dropped. When
// switched on (RenderSystem::SetCoarseStandIns), the render system draws it instead of the renderer's mesh for an untextured
// object that covers only a few pixels (a whole 128 x 128 board is tens of
// thousands of beads of three or four pixels): the same silhouette and shading
// there, a fraction of the triangles. What the game sees of meshes and detail
// levels does not change.
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

class CoarseMesh {
 public:
  // Objects whose box measures fewer pixels than these corner to corner get
  // a stand-in of three cells across (about eight pixels wide and less), or
  // of two (about four pixels and less).
  static constexpr float kCoarsePixels = 12.0f;
  static constexpr float kTinyPixels = 6.0f;

  // The stand-in of mesh for a box that many pixels across (made once per mesh
  // version), or null: not small enough, or merging would not at least halve
  // its triangles. Valid until the next Trim.
  static const Mesh* Of(const Mesh& mesh, float pixels);
  // Between frames: lets the stand-ins go when there are too many.
  static void Trim();
  // The merge itself: cells across the mesh's longest side, at least two
  // along every side.
  static std::shared_ptr<Mesh> Build(const Mesh& mesh, int cells);
};

}  // namespace eng
