#pragma once
// The board's services for developer tools and benchmarks that build boards
// outside the game's start-up: a pool that makes tiles and beads in code (each
// with its planar shadow), the board scene built in code, and the run record the
// board reads (the data manager's).
class ProceduralBoardPool;
class SceneProxy;
struct PlayRunData;

class BoardSceneSetup {
 public:
  // Registers the pool in the service registry and builds a new board scene.
  // Each call starts with an empty pool, so pieces of an earlier (perhaps
  // cleared) world are never handed out again.
  static SceneProxy* Install();
  static ProceduralBoardPool& Pool();
  static PlayRunData& Run();  // DataManager::Run()
};
