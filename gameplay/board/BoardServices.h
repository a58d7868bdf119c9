#pragma once
// Where the board, its tiles and beads find the services above them: the running
// game, the board scene, the world camera, adverts, analytics and the pools.
// Each is registered by its owner; a missing one is skipped or stood in for.
#include <string>

class IGameQueries;
class ISceneProxy;
class IWorldCamera;
class IAdsPlayController;
class IBoardAnalytics;
struct PlayRunData;
namespace eng {
class SceneObject;
}

// Hands out pooled tiles ("Tile") and beads ("Node").
class IBoardPool {
 public:
  virtual ~IBoardPool() = default;
  virtual eng::SceneObject* Get(const std::string& poolName) = 0;
};

struct BoardServices {
  IGameQueries* game = nullptr;
  ISceneProxy* scene = nullptr;
  IWorldCamera* camera = nullptr;
  IAdsPlayController* ads = nullptr;        // none: the next-frame stand-in
  IBoardAnalytics* analytics = nullptr;     // none: the event logger
  PlayRunData* run = nullptr;               // none: a process-wide record
  IBoardPool* pool = nullptr;               // none: MonoPoolMgr

  static BoardServices& Get();
  // The registered service or its stand-in.
  IAdsPlayController& Ads();
  IBoardAnalytics& Analytics();
  PlayRunData& Run();
  IBoardPool& Pool();
  // Forgets every registration (tests).
  static void Reset();
};
