/*
 * Routes loads, unloads and bundle operations by path to Assets and Bundles, and turns the results
 * into shared assets, materials or scene objects. Synchronous loads end in Assets::Load, while
 * asynchronous ones are coroutines that wait on a loader request and then call back. Initalize
 * sets the mode flag that the bundle operations test before acting. Where both layers are
 * unloaded, assets go before bundles. The only state kept here is the material cache inside
 * LoadMaterial.
 */
#include "core/resources/ResourcesManager.h"

#include <algorithm>
#include <map>

#include "core/bundles/Assets.h"
#include "core/bundles/Bundles.h"
#include "core/bundles/Utility.h"
#include "core/config/Global.h"
#include "core/util/Digest.h"
#include "core/thread/ThreadManager.h"
#include "engine/assets/JsonRecord.h"
#include "engine/base/Log.h"
#include "engine/render/MaterialRecord.h"
#include "engine/scene/Templates.h"

void ResourcesManager::Initalize() {
  Utility::ActiveBundleMode = Global::IS_USEBUNDLES;
  Assets::Initialize();
}

std::shared_ptr<eng::AssetObject> ResourcesManager::Load(const std::string& path) {
  return Load(path, eng::AssetKind::Any);
}

std::shared_ptr<eng::AssetObject> ResourcesManager::Load(const std::string& path, eng::AssetKind type) {
  auto asset = Assets::Load(path, type);
  return asset ? asset->asset : nullptr;
}

void ResourcesManager::UnloadAsset(const std::string& path) { Assets::Unload(path); }

void ResourcesManager::UnloadAll() {
  Assets::UnloadAll();
  Bundles::UnloadAll();
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the wait.
eng::Step ResourcesManager::LoadInternalAssetAsync(std::string path, eng::AssetKind type, Callback callback,
                                                   Args args) {
  auto request = Assets::LoadAsync(path, type);
  if (!request) co_return;
  co_await eng::WaitFor(request);
  if (callback) callback(request->asset, args);
}

void ResourcesManager::LoadAssetAsync(const std::string& path, eng::AssetKind type, Callback callback, Args args) {
  ThreadManager::Instance().StartStep(LoadInternalAssetAsync(path, type, std::move(callback), std::move(args)));
}

void ResourcesManager::LoadAssetAsync(const std::string& path,
                                      std::function<void(std::shared_ptr<eng::AssetObject>)> callback) {
  LoadAssetAsync(path, eng::AssetKind::Any, [callback](std::shared_ptr<eng::AssetObject> object, const Args&) {
    if (callback) callback(std::move(object));
  });
}

eng::Step ResourcesManager::LoadAssetAsyncByGroup(
    std::vector<std::string> paths, eng::AssetKind type,
    std::function<void(std::vector<std::shared_ptr<eng::AssetObject>>)> callback) {
  std::vector<std::shared_ptr<eng::AssetObject>> list;
  // The list stays aligned with paths: {"a", "", "b"} gives three entries with a null in the
  // middle, so callers can match results by index. Each load finishes before the next one starts.
  for (const auto& path : paths) {
    if (path.empty()) {
      list.push_back(nullptr);
    } else {
      auto request = Assets::LoadAsync(path, type);
      co_await eng::WaitFor(request);
      list.push_back(request->asset);
    }
    co_await eng::EndOfFrame();
  }
  if (callback) callback(std::move(list));
}

// Accepts either a ready material or a JSON record of material kind, which is converted here. The
// result is shared, so a change made through one handle shows for every user of that path.
std::shared_ptr<eng::Material> ResourcesManager::LoadMaterial(const std::string& path) {
  auto asset = Load(path, eng::AssetKind::Material);
  if (!asset) return nullptr;
  if (auto material = asset->As<eng::Material>()) return material;
  auto record = asset->As<eng::JsonRecord>();
  if (!record || record->kind != eng::AssetKind::Material) {
    eng::GetLogger("ResourcesManager")->error("{} is not a material", path);
    return nullptr;
  }
  // Every tile asks for its theme material: read the record once per loaded asset.
  struct Read {
    std::weak_ptr<eng::AssetObject> asset;
    std::shared_ptr<eng::Material> material;
  };
  static std::map<std::string, Read> read;
  Read& entry = read[path];
  // The weak handle keeps the cache from holding the asset alive. Once the asset is gone it locks
  // to null, which never equals the non-null asset just loaded, so a reloaded asset is read again.
  if (entry.material && entry.asset.lock() == asset) return entry.material;
  std::string error;
  // A failed read stores null, so the next call tries again and logs again.
  entry.material = eng::ReadMaterialRecord(record->value, path, &error);
  entry.asset = asset;
  if (!entry.material) eng::GetLogger("ResourcesManager")->error("{}", error);
  return entry.material;
}

eng::SceneObject* ResourcesManager::Instantiate(const std::shared_ptr<eng::AssetObject>& templateAsset,
                                                eng::SceneObject* parent) {
  auto record = templateAsset ? templateAsset->As<eng::JsonRecord>() : nullptr;
  if (!record || record->kind != eng::AssetKind::Template) return nullptr;
  // The record is written out as text and built from that on each call, so instances share no
  // state with the loaded record.
  return eng::Templates::InstantiateFromText(record->value.dump(), parent, record->name);
}

void ResourcesManager::ForceUnloadBundle(const std::string& path) {
  if (!Utility::ActiveBundleMode) return;
  if (auto name = Assets::GetBundleName(path)) Bundles::ForceUnload(*name);
}

// An empty result means either that bundle mode is off or that no bundle is known for the path.
std::string ResourcesManager::GetAssetBundle(const std::string& path) {
  if (!Utility::ActiveBundleMode) return {};
  return Assets::GetBundleName(path).value_or("");
}

void ResourcesManager::UnloadGamePlay(const std::string& name) {
  if (!Utility::ActiveBundleMode || name.empty()) return;
  // The closing slash ends the folder name: "run" gives a prefix ending in "run/", which does not
  // match a folder called "runner".
  Assets::UnloadGamePlay(std::string(Global::ASSET_GAMEPLAY_PATH) + name + "/");
  Bundles::UnloadGamePlay(Digest::HashedPackName(name, false) + Global::BundleExtName);
}

void ResourcesManager::ForecUnloadBundleExceptWithAssetPath(const std::vector<std::string>& paths) {
  if (!Utility::ActiveBundleMode) return;
  std::vector<std::string> keep;
  for (const auto& path : paths) {
    if (auto name = Assets::GetBundleName(path)) keep.push_back(*name);
  }
  // Kept bundles need their dependencies open too. If a kept path lies in bundle A and A depends
  // on B, the list holds B, A, the manifest bundle and the platform-named one.
  std::vector<std::string> all = Bundles::GetAllDependenciess(keep);
  all.insert(all.end(), keep.begin(), keep.end());
  all.push_back(Utility::GetManifestBundlePath());
  all.push_back(Utility::GetPlatformName());
  Assets::UnloadExcept(paths);
  Bundles::ForceUnloadExceptList(all);
}
