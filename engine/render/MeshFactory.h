#pragma once
// Meshes built in code: the bead models with their detail levels, the peg tile,
// boxes for boards and floors, quads and cylinders. Beads and tiles lie with their
// axis along +Z (the board turns them upright with a -90 degree turn about X).
// Bead models are a seventh of a cell, because the board draws every bead at
// scale 7 (kBeadDrawScale); tiles are one cell at scale 1.
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

enum class BeadModel {
  Loose,        // the round bead with its hole, before ironing
  Fused,        // an ironed bead of a bitmap board: wide and flat, nearly square
  FusedCircle,  // an ironed bead of a vector board: a flat round disc
};

class MeshFactory {
 public:
  static constexpr int kBeadLevels = 3;  // 0 is the finest
  // The scale at which a bead model covers one cell.
  static constexpr float kBeadDrawScale = 7.0f;

  // A new bead mesh, one cell across at kBeadDrawScale; level is clamped to 0..kBeadLevels-1.
  static std::shared_ptr<Mesh> Bead(BeadModel model, int level);
  // One shared mesh per model and level (many beads draw the same mesh).
  static std::shared_ptr<const Mesh> SharedBead(BeadModel model, int level);
  // A square plate of one cell with its peg.
  static std::shared_ptr<Mesh> PegTile();
  static std::shared_ptr<const Mesh> SharedPegTile();
  // A box centred on the origin.
  static std::shared_ptr<Mesh> Box(const glm::vec3& size);
  // A unit board slab: 1 x 1 in XY, thickness along Z (scaled per picture).
  static std::shared_ptr<Mesh> Board(float thickness = 0.1f);
  // A quad in the XY plane facing -Z, uvs 0..1 with v up.
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  // A capped cylinder along Z from z0 to z1.
  static std::shared_ptr<Mesh> Cylinder(float radius, float z0, float z1, int segments = 16);
};

}  // namespace eng
