// The board's pool while no other is registered: the scene-object pools.
#include "core/pool/MonoPoolMgr.h"
#include "gameplay/ports/IBoardPool.h"

namespace {
// The pool manager refills an emptied pool inside Get but hands nothing out on
// that call; ask once more so a board never gets a hole where a tile belongs.
class MonoBoardPool : public IBoardPool {
 public:
  eng::SceneObject* Get(const std::string& poolName) override {
    auto& mgr = MonoPoolMgr::Instance();
    if (auto* obj = mgr.Get(poolName)) return obj;
    return mgr.Get(poolName);
  }
  void PutBack(RecycleMono* obj) override { MonoPoolMgr::Instance().PutBack(obj); }
};
}  // namespace

IBoardPool& eng::NullService<IBoardPool>::Get() {
  static MonoBoardPool pool;
  return pool;
}
