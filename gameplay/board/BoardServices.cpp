#include "gameplay/board/BoardServices.h"

#include "core/pool/MonoPoolMgr.h"
#include "gameplay/ads/IAdsPlayController.h"
#include "gameplay/analytics/IBoardAnalytics.h"
#include "gameplay/play/PlayRunData.h"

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
};
}  // namespace

BoardServices& BoardServices::Get() {
  static BoardServices services;
  return services;
}

IAdsPlayController& BoardServices::Ads() {
  static NextFrameAdsPlayController standIn;
  return ads ? *ads : standIn;
}

IBoardAnalytics& BoardServices::Analytics() {
  static LogBoardAnalytics standIn;
  return analytics ? *analytics : standIn;
}

PlayRunData& BoardServices::Run() {
  static PlayRunData standIn;
  return run ? *run : standIn;
}

IBoardPool& BoardServices::Pool() {
  static MonoBoardPool standIn;
  return pool ? *pool : standIn;
}

void BoardServices::Reset() { Get() = BoardServices{}; }
