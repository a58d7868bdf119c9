#pragma once
// Lighter versions of shared meshes for objects that cover few pixels: a
// mesh's maker registers them, the render system draws the one made for an
// object's size on screen in the mesh's place. What the game sees of its
// meshes (and of their detail levels) does not change.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

class FarVersions {
 public:
  // Drawn for objects whose box measures fewer than belowPixels corner to
  // corner. Its maker keeps it inside the mesh's box (the culling box), with
  // the same submeshes and sensible texture coordinates.
  struct Version {
    float belowPixels = 0.0f;
    std::shared_ptr<const Mesh> mesh;
  };
  using List = std::vector<Version>;

  // For a mesh kept for the whole process (the shared bead and tile meshes):
  // versions with no mesh or no triangles are skipped, the rest kept largest
  // limit first. Another call replaces them.
  static void Set(const Mesh& mesh, List versions);
  // The mesh's versions, or null.
  static const List* Of(const Mesh& mesh);
  // The lightest version made for an object that many pixels across; the
  // mesh itself when it is drawn larger than every limit.
  static const Mesh& ForPixels(const Mesh& mesh, const List& versions, float pixels);

  // On unless switched off (comparisons, benchmarks); the render system's
  // ResetForTests switches them on again.
  static void SetEnabled(bool on);
  static bool Enabled();
};

}  // namespace eng
