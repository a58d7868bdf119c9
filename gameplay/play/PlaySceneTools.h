#pragma once
// The board scene's tools and group, from the play loop: the real tweezer and
// flat iron, and the running bead game's current group and tiles.
#include "gameplay/ports/ISceneTools.h"

class PlaySceneTools : public ISceneTools {
 public:
  static PlaySceneTools& Get();
  // Hands itself to the board scene when there is one.
  static void Install();

  eng::SceneObject* CreateTweezer(const glm::vec3& position) override;
  void ScaleTweezer(eng::SceneObject& tweezer) override;
  eng::SceneObject* CreateFlatiron(const glm::vec3& position) override;
  bool IsDragIroning(const eng::SceneObject& flatiron) const override;
  const TileGroup* GetCurrentTileGroup() const override;
  std::vector<DedodiZavo::TileProxy*> RunningTiles() const override;
};
