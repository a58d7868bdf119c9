#pragma once
// One rectangular group of the board: centre and corners (left/right along x,
// up/down along z).
#include <glm/glm.hpp>

namespace eng {
class SceneObject;
}

class TileGroup {
 public:
  int Index = 0;
  glm::vec3 Center{0.0f}, LU{0.0f}, LD{0.0f}, RU{0.0f}, RD{0.0f};
  eng::SceneObject* Group = nullptr;  // debug aid only

  // Debug aid: a cube at the centre with a sphere at each corner.
  void Create();
};
