#pragma once
// What the board scene asks of the play loop: the two tools it creates, slides
// in and removes, and the group in play. The play loop implements it with
// Tweezer::Create, Flatiron::Create and BeadColorGame and hands it to
// SceneProxy::SetTools; until then StandInSceneTools stands in.
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class SceneObject;
}
namespace DedodiZavo {
class TileProxy;
}
class TileGroup;

class ISceneTools {
 public:
  virtual ~ISceneTools() = default;
  // Tweezer::Create: a new tweezer object at a world position. Its ITweezer is
  // found on the object (GetComponent<ITweezer>). None when it cannot be made.
  virtual eng::SceneObject* CreateTweezer(const glm::vec3& position) = 0;
  // The tweezer's size for the current board (scaleTweezer).
  virtual void ScaleTweezer(eng::SceneObject& tweezer) = 0;
  // Flatiron::Create: a new iron object at a world position.
  virtual eng::SceneObject* CreateFlatiron(const glm::vec3& position) = 0;
  // Whether the player is dragging the iron.
  virtual bool IsDragIroning(const eng::SceneObject& flatiron) const = 0;
  // BeadColorGame::GetCurrentTileGroup: the group in play, none without a game.
  virtual const TileGroup* GetCurrentTileGroup() const = 0;
  // Every tile of the running game (the scene reset puts them back in their pool).
  virtual std::vector<DedodiZavo::TileProxy*> RunningTiles() const = 0;
};
