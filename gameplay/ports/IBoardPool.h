#pragma once
// Hands out pooled tiles ("Tile") and beads ("Node") to the board and takes them back. With none
// registered the board takes them from the scene-object pools (MonoPoolMgr).
#include <string>

#include "engine/base/ServiceRegistry.h"

namespace eng {
class SceneObject;
}

class RecycleMono;

class IBoardPool {
 public:
  virtual ~IBoardPool() = default;
  virtual eng::SceneObject* Get(const std::string& poolName) = 0;
  // Takes back a piece this pool handed out.
  virtual void PutBack(RecycleMono* obj) = 0;
};

template <>
struct eng::NullService<IBoardPool> {
  static IBoardPool& Get();
};
