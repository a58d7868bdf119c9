/*
 * Builds pools of ready-made objects and lends them out by pool name. Preload loads the templates
 * one after another and starts a MakeCopies step for each pool, which publishes its queue in
 * PoolDic only when complete; until then Get returns null for that name. Get and PutBack then move
 * copies out of and into these queues, with inPool_ on the copy recording which side it is on. The
 * manager becomes ready once finishCount reaches the number of pools.
 */
#include "core/pool/MonoPoolMgr.h"

#include "core/resources/ResourcesManager.h"
#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"

PIXOLET_REGISTER_COMPONENT(MonoPoolMgr, "MonoPoolMgr")

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MonoPoolMgr");
  return log;
}

struct PoolField {
  std::string Name;
  std::string TemplatePath;
  int InitCount = 0;
  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("TemplatePath", TemplatePath);
    v("InitCount", InitCount);
  }
};
}  // namespace

void MonoPoolMgr::ReadFields(eng::TemplateFields& fields) {
  std::vector<PoolField> list;
  if (!fields.Read("Pools", list)) return;
  Pools.clear();
  for (auto& p : list) Pools.push_back({p.Name, p.TemplatePath, p.InitCount, nullptr});
}

eng::Step MonoPoolMgr::Preload() {
  finishCount = 0;
  isReady_ = false;
  // Force loading is switched off here, so it must be asked for after Preload has begun; a pause
  // set earlier stays in force.
  isForceLoad_ = false;
  PoolDic.clear();
  PoolParentDic.clear();
  for (size_t i = 0; i < Pools.size(); ++i) {
    std::shared_ptr<eng::AssetObject> loaded;
    co_await ResourcesManager::LoadInternalAssetAsync(
        Pools[i].TemplatePath, eng::AssetKind::Template,
        [&loaded](std::shared_ptr<eng::AssetObject> asset, const ResourcesManager::Args&) { loaded = asset; }, {});
    Pools[i].Template = loaded;
    if (!loaded) Log()->error("pool {} has no template at {}", Pools[i].Name, Pools[i].TemplatePath);
    auto* parent = eng::SceneObject::Create(Pools[i].Name);
    parent->GetTransform().SetPosition(glm::vec3(0.0f, 10000.0f, 0.0f));
    parent->SetParent(&Object(), true);
    PoolParentDic[Pools[i].Name] = parent;
    StartStep(MakeCopies(i));
  }
}

RecycleMono* MonoPoolMgr::MakeCopy(const PoolObj& pool, eng::SceneObject* parent) {
  auto* copy = ResourcesManager::Instantiate(pool.Template, parent);
  if (!copy) return nullptr;
  copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  // The name is the way back: PutBack finds the pool by it, so an object renamed while in use is
  // no longer taken back.
  copy->SetName(pool.Name);
  auto* mono = copy->GetComponent<RecycleMono>();
  if (!mono) {
    Log()->error("template of pool {} has no pooled component", pool.Name);
    return nullptr;
  }
  mono->inPool_ = true;
  return mono;
}

eng::Step MonoPoolMgr::MakeCopies(size_t poolIndex) {
  std::deque<eng::Ref<RecycleMono>> queue;
  const PoolObj pool = Pools[poolIndex];
  eng::Ref<eng::SceneObject> parent = PoolParentDic[pool.Name];
  // Without force loading, InitCount 60 is made in runs of 1, 25, 25 and 9 copies. j moves on even
  // when MakeCopy returns null, so the pool still finishes; while paused it stands still.
  for (int j = 0; j < pool.InitCount;) {
    if (isPause_) {
      co_await eng::NextFrame();
      continue;
    }
    if (auto* mono = MakeCopy(pool, parent.Get())) queue.push_back(mono);
    if (j % kCopiesPerFrame == 0 && !isForceLoad_) co_await eng::NextFrame();
    ++j;
  }
  PoolDic[pool.Name] = std::move(queue);
  ++finishCount;
  if (finishCount == static_cast<int>(Pools.size())) isReady_ = true;
}

eng::SceneObject* MonoPoolMgr::Get(const std::string& name) {
  auto it = PoolDic.find(name);
  if (it == PoolDic.end()) return nullptr;
  auto& queue = it->second;
  // Copies destroyed from outside are skipped rather than handed out.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  RecycleMono* taken = nullptr;
  if (!queue.empty()) {
    taken = queue.front().Get();
    queue.pop_front();
    taken->inPool_ = false;
    taken->Spawn();
  }
  // The refill follows the taking of the last copy: with InitCount 3 and none returned, the third
  // Get hands out one and makes three new ones in the same call, not spread over frames.
  if (queue.empty()) {
    for (const auto& pool : Pools) {
      if (pool.Name != name) continue;
      eng::SceneObject* parent = Object().FindChild(name);
      for (int i = 0; i < pool.InitCount; ++i) {
        if (auto* mono = MakeCopy(pool, parent)) queue.push_back(mono);
      }
      break;
    }
  }
  return taken ? &taken->Object() : nullptr;
}

void MonoPoolMgr::PutBack(RecycleMono* obj) {
  if (!obj || obj->IsDestroyed()) return;
  auto it = PoolDic.find(obj->Object().Name());
  if (it == PoolDic.end()) return;
  // Handing one object to two users would corrupt both; the second return is dropped.
  if (obj->inPool_) {
    Log()->warn("PutBack ignored: {} is already in its pool", obj->Object().Name());
    return;
  }
  obj->Despawn();
  obj->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  obj->inPool_ = true;
  it->second.push_back(obj);
}

eng::SceneObject* MonoPoolMgr::GetParent(const std::string& name) {
  // An unknown name or a destroyed parent gives the manager's own object.
  auto it = PoolParentDic.find(name);
  if (it != PoolParentDic.end() && it->second) return it->second.Get();
  return &Object();
}
