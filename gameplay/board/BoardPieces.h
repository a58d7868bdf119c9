#pragma once
// Tile and bead objects built in code with the parts their components look for:
// the tile with its renderer, box collider and hidden ghost bead ("Ghost"); the
// bead with its three models ("Base", "Finish", "CircleFinish") and their levels.
// Used where no pool template is at hand (tests, benchmarks, tools).
namespace eng {
class SceneObject;
}

class BoardPieces {
 public:
  static eng::SceneObject* MakeTile(eng::SceneObject* parent = nullptr);
  static eng::SceneObject* MakeNode(eng::SceneObject* parent = nullptr);
};
