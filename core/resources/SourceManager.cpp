#include "core/resources/SourceManager.h"

#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceCacheManager.h"
#include "engine/base/Log.h"
#include "engine/step/Step.h"

PIXOLET_REGISTER_COMPONENT(SourceManager, "SourceManager")

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SourceManager");
  return log;
}
}  // namespace

void SourceManager::FillExtMap() {
  extMap = {{GAME_LOAD_TYPE::UI, ".prefab"},
            {GAME_LOAD_TYPE::UI_ICON, ".prefab"},
            {GAME_LOAD_TYPE::SHADER, ".shader"},
            {GAME_LOAD_TYPE::MATERIAL, ".mat"},
            {GAME_LOAD_TYPE::AUDIOCLIP, ".mp3"}};
}

std::string SourceManager::GetPathByType(const std::string& path, int type) {
  if (extMap.empty()) FillExtMap();
  auto it = extMap.find(static_cast<GAME_LOAD_TYPE>(type));
  return path + (it == extMap.end() ? std::string() : it->second);
}

void SourceManager::InitSourceManager() {
  if (initFag) return;
  initFag = true;
  FillExtMap();
  eng::StepScheduler::Get().StopHost(this);
  SourceCacheManager::Instance().InitSourceCacheManager();
  ResourcesManager::Initalize();
}

void SourceManager::ReSetSourceManager() { eng::StepScheduler::Get().StopHost(this); }

eng::SceneObject* SourceManager::LoadSyncSource(const std::string& path) {
  try {
    auto& cache = SourceCacheManager::Instance();
    if (auto* cached = cache.GetUIItemCachePoolCatch(path)) return cached;
    auto asset = ResourcesManager::Load(GetPathByType(path, GAME_LOAD_TYPE::UI_ICON));
    return cache.PushUIItemCache(path, asset);
  } catch (const std::exception& e) {
    Log()->critical("LoadSyncSource {} failed: {}", path, e.what());
    return nullptr;
  }
}

void SourceManager::LoadSource(const std::string& path, GAME_LOAD_TYPE loadType,
                               std::function<void(eng::SceneObject*, std::shared_ptr<eng::AssetObject>)> callback) {
  if (loadType == GAME_LOAD_TYPE::UI_ICON) {
    if (auto* cached = SourceCacheManager::Instance().GetUIItemCachePoolCatch(path)) {
      if (callback) callback(cached, nullptr);
      return;
    }
  }
  StartStep(ResourcesManager::LoadInternalAssetAsync(
      GetPathByType(path, loadType), eng::AssetKind::Any,
      [path, loadType, callback](std::shared_ptr<eng::AssetObject> asset, const ResourcesManager::Args&) {
        eng::SceneObject* instance = nullptr;
        if (loadType == GAME_LOAD_TYPE::UI_ICON) instance = SourceCacheManager::Instance().PushUIItemCache(path, asset);
        if (callback) callback(instance, asset);
      },
      {}));
}

void SourceManager::RecoverSource(const std::string& path, eng::SceneObject* obj) {
  if (obj) SourceCacheManager::Instance().RecoverUIItemCatch(obj->InstanceId(), path);
}

void SourceManager::ResetForTests() { initFag = false; }
