#pragma once
// Tile and bead objects built in code with the parts their components look for:
// the tile with its renderer, box collider and hidden ghost bead ("Ghost"); the
// bead with its loose model ("Base") and its levels. The fused models ("Finish",
// "CircleFinish") are added when a bead is first ironed: most beads of a big
// board never need one, and each costs an object, a renderer and its levels.
// Used where no pool template is at hand (tests, benchmarks, tools).
namespace eng {
class SceneObject;
}

class BoardPieces {
 public:
  static eng::SceneObject* MakeTile(eng::SceneObject* parent = nullptr);
  static eng::SceneObject* MakeNode(eng::SceneObject* parent = nullptr);
  // The bead's fused model ("CircleFinish" when circle, else "Finish"), added
  // inactive under node when it has none yet.
  static eng::SceneObject* AddFusedModel(eng::SceneObject& node, bool circle);
};
