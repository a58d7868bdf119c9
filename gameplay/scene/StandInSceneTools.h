#pragma once
// The board scene's tools until the play loop brings the real ones: plain box
// objects, a tweezer that puts at once, a group and tile list set from outside.
// Tests and the --show-board option use it too.
#include <vector>

#include "engine/scene/Component.h"
#include "gameplay/ports/ISceneTools.h"
#include "gameplay/ports/ITweezer.h"

class StandInTweezer : public eng::Component, public ITweezer {
 public:
  int puts = 0;
  void Put(const glm::vec3& position, PutCompletion completion) override {
    ++puts;
    if (completion) completion(position, glm::vec3(-60.0f, 0.0f, 0.0f));
  }
  void SetEnableRaycast(bool) override {}
  bool EnablePutAction() const override { return true; }
  void resetCustom() override {}
  void cameraMoveBegin() override {}
  void cameraMoveEnd() override {}
  // No finger ever holds it, so the camera's cast never runs through it.
  bool IsOnTouch() const override { return false; }
  bool IsChanging() const override { return false; }
  glm::vec3 Position() const override;
};

class StandInSceneTools : public ISceneTools {
 public:
  const TileGroup* group = nullptr;
  std::vector<DedodiZavo::TileProxy*> tiles;
  bool dragIroning = false;
  int tweezersMade = 0, ironsMade = 0, tweezerScales = 0;

  eng::SceneObject* CreateTweezer(const glm::vec3& position) override;
  void ScaleTweezer(eng::SceneObject& tweezer) override;
  eng::SceneObject* CreateFlatiron(const glm::vec3& position) override;
  bool IsDragIroning(const eng::SceneObject&) const override { return dragIroning; }
  const TileGroup* GetCurrentTileGroup() const override { return group; }
  std::vector<DedodiZavo::TileProxy*> RunningTiles() const override { return tiles; }
};
