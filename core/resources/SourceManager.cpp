/*
 * Hands out interface items and other assets by extensionless path and load type. Both load routes
 * try the item cache for icons first, then load the full path through ResourcesManager and push
 * templates into SourceCacheManager, which builds the instance. Cache entries are keyed by the
 * extensionless path, so RecoverSource needs the same path that was used for loading.
 */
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
  // Filled on demand so paths can be built before InitSourceManager has run. For UI_ICON,
  // "ui/item" becomes "ui/item.prefab".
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

// Every failure comes back as null: a missing asset is logged by PushUIItemCache, and an exception
// is logged here.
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

eng::AssetKind SourceManager::KindOf(GAME_LOAD_TYPE type) {
  switch (type) {
    case GAME_LOAD_TYPE::UI:
    case GAME_LOAD_TYPE::UI_ICON: return eng::AssetKind::Template;
    case GAME_LOAD_TYPE::SHADER: return eng::AssetKind::Shader;
    case GAME_LOAD_TYPE::MATERIAL: return eng::AssetKind::Material;
    case GAME_LOAD_TYPE::AUDIOCLIP: return eng::AssetKind::AudioClip;
  }
  // Reached for a value outside the named cases, which a cast from int can produce.
  return eng::AssetKind::Any;
}

void SourceManager::LoadSource(const std::string& path, GAME_LOAD_TYPE loadType, SourceCallback callback, Args args) {
  if (loadType == GAME_LOAD_TYPE::UI_ICON) {
    if (auto* cached = SourceCacheManager::Instance().GetUIItemCachePoolCatch(path)) {
      // Here the callback runs before LoadSource returns, and its asset argument is null because
      // only the instance is at hand.
      if (callback) callback(cached, nullptr, args);
      return;
    }
  }
  const eng::AssetKind kind = KindOf(loadType);
  const std::string full = GetPathByType(path, loadType);
  // The load runs with this manager as host, the one ReSetSourceManager stops. The callback
  // captures copies since it runs after this call has returned.
  StartStep(ResourcesManager::LoadInternalAssetAsync(
      full, kind,
      [path, full, kind, callback](std::shared_ptr<eng::AssetObject> asset, const Args& a) {
        if (asset && asset->Kind() != kind) {
          Log()->error("{} is a {}, not a {}", full, eng::AssetKindName(asset->Kind()), eng::AssetKindName(kind));
          // Dropping the mismatched asset sends it down the same path as a missing one, so the
          // caller still gets its callback.
          asset.reset();
        }
        if (!asset) {
          Log()->error("LoadSource found no asset at {}", full);
          if (callback) callback(nullptr, nullptr, a);
          return;
        }
        eng::SceneObject* instance = nullptr;
        if (kind == eng::AssetKind::Template) instance = SourceCacheManager::Instance().PushUIItemCache(path, asset);
        if (callback) callback(instance, asset, a);
      },
      std::move(args)));
}

// Defined here because the header's template cannot reach this file's Log.
void SourceManager::RefuseTypedTemplate(const std::string& path) {
  Log()->error("LoadSource of template {} asks for an asset; templates are handed over as instances", path);
}

void SourceManager::RecoverSource(const std::string& path, eng::SceneObject* obj) {
  if (obj) SourceCacheManager::Instance().RecoverUIItemCatch(obj->InstanceId(), path);
}

void SourceManager::ResetForTests() { initFag = false; }
