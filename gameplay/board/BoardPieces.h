#pragma once
// Tile and bead objects built in code with the parts their components look for:
// the tile with its renderer and box collider; the bead with its loose model
// and its levels on its own object (a template's bead keeps them on a child
// "Base"). The tile's ghost bead ("Ghost") is added when it is
// first shown, and the fused models ("Finish", "CircleFinish") when a bead is
// first ironed: most pieces of a big board never need them, and each costs an
// object, a renderer and its levels. The board's pool makes its pieces here.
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
  // The tile's ghost bead ("Ghost"), added hidden under tile when it has none yet.
  static eng::SceneObject* AddGhostModel(eng::SceneObject& tile);
};
