/*
 * Prepares a board outside normal start-up: Install resets the one shared pool, registers it and
 * builds the scene, so pieces taken from the pool before must no longer be used.
 */
#include "gameplay/scene/BoardSceneSetup.h"

#include "engine/scene/SceneObject.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/scene/BoardSceneContent.h"
#include "gameplay/scene/PlanarShadow.h"

ProceduralBoardPool& BoardSceneSetup::Pool() {
  static ProceduralBoardPool pool;
  return pool;
}

PlayRunData& BoardSceneSetup::Run() { return DataManager::Run(); }

SceneProxy* BoardSceneSetup::Install() {
  ProceduralBoardPool& pool = Pool();
  // The assignment also replaces onMade, so the hook has to be set after it.
  pool = ProceduralBoardPool();
  // The pooled templates carry a planar shadow; pieces made in code get one here.
  pool.onMade = [](eng::SceneObject& obj) {
    if (!obj.GetComponent<PlanarShadow>()) obj.AddComponent<PlanarShadow>();
  };
  eng::ServiceRegistry::Register<IBoardPool>(&pool);
  return BoardSceneContent::Build();
}
