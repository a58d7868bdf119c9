#pragma once
// Named pools of scene objects built from templates in batches over frames (one
// copy in the first frame, then 25 per frame), handed out with Get and returned
// with PutBack, so a picture's tiles and beads are never created or destroyed
// while playing.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/RecycleMono.h"
#include "core/singleton/Singleton.h"
#include "engine/assets/AssetObject.h"
#include "engine/step/Step.h"

struct PoolObj {
  std::string Name;
  std::string TemplatePath;
  int InitCount = 0;
  std::shared_ptr<eng::AssetObject> Template;
};

class MonoPoolMgr : public Singleton<MonoPoolMgr> {
 public:
  static constexpr int kCopiesPerFrame = 25;

  std::vector<PoolObj> Pools;
  std::map<std::string, std::deque<eng::Ref<RecycleMono>>> PoolDic;
  std::map<std::string, eng::Ref<eng::SceneObject>> PoolParentDic;
  int finishCount = 0;

  bool IsReady() const { return isReady_; }
  bool IsPause() const { return isPause_; }
  void SetIsPause(bool pause) { isPause_ = pause; }
  bool IsForceLoad() const { return isForceLoad_; }
  void SetIsForceLoad(bool force) { isForceLoad_ = force; }

  // Builds every pool; ends when the last template is loaded while the copies
  // go on being made on the manager.
  eng::Step Preload();
  eng::SceneObject* Get(const std::string& name);
  void PutBack(RecycleMono* obj);
  eng::SceneObject* GetParent(const std::string& name);

  // "Pools": [{"Name": "Tile", "TemplatePath": "...", "InitCount": 300}, ...]
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  eng::Step MakeCopies(size_t poolIndex);
  RecycleMono* MakeCopy(const PoolObj& pool, eng::SceneObject* parent);

  bool isReady_ = false;
  bool isPause_ = false;
  bool isForceLoad_ = false;
};
