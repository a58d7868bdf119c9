/*
 * Keeps instances of interface items per path so they can be handed out, taken back and reused
 * instead of rebuilt. An item enters through PushUIItemCache, which stores its template and builds
 * the first instance; GetUIItemCachePoolCatch then hands out idle instances or builds more, and
 * the recover methods mark them idle again. Each item is recorded twice, in uiItemCachePool by
 * path and id and in itemDict by id alone, and both records must change together. Shaders are
 * cached by name, and a low-memory notice triggers the loader's release pass.
 */
#include "core/resources/SourceCacheManager.h"

#include <algorithm>
#include <vector>

#include "core/bundles/Assets.h"
#include "core/bundles/Bundles.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "engine/base/Log.h"
#include "engine/base/LowMemoryNotice.h"

PIXOLET_REGISTER_COMPONENT(SourceCacheManager, "SourceCacheManager")

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SourceCacheManager");
  return log;
}

// Resets local position and scale so that an item moved or scaled by its last user starts neutral;
// rotation is left as it is.
void PlaceUnder(eng::SceneObject* obj, eng::SceneObject* parent) {
  obj->SetParent(parent, false);
  obj->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
}
}  // namespace

void SourceCacheManager::InitSourceCacheManager() {
  ReSetSourceCacheManager();
  // Zero means not registered, so repeated initialisation adds no second listener. The callback
  // looks the manager up instead of capturing this, and does nothing when none exists.
  if (lowMemoryToken_ == 0) {
    lowMemoryToken_ = eng::LowMemoryNotice::Add([] {
      if (auto* manager = SourceCacheManager::Existing()) manager->LowMemoryCallBack();
    });
  }
}

void SourceCacheManager::OnDestroyed() {
  eng::LowMemoryNotice::Remove(lowMemoryToken_);
  lowMemoryToken_ = 0;
}

void SourceCacheManager::ReSetSourceCacheManager() {
  std::vector<std::string> paths;
  // The paths are copied first because UnLoadUIItem erases entries from the map being walked.
  // Forced unloading also destroys instances that are still handed out.
  for (const auto& [path, items] : uiItemCachePool) paths.push_back(path);
  for (const auto& path : paths) UnLoadUIItem(path, true);
  uiCachePool.clear();
  uiItemCachePool.clear();
  itemDict.clear();
  // The roots are made only when their handles are empty, so a later reset reuses them. The pool
  // root is inactive, which hides whatever is parked beneath it.
  if (!pool) {
    auto* root = eng::SceneObject::Create("Pool");
    root->SetActive(false);
    root->KeepAcrossScenes();
    pool = root;
  }
  try {
    if (!uiCatchObjectParent) uiCatchObjectParent = eng::SceneObject::Create("UiCatchObjectParent", pool.Get());
  } catch (const std::exception& e) {
    Log()->critical("cannot create UiCatchObjectParent: {}", e.what());
  }
  if (!uiItemCacheParent) uiItemCacheParent = eng::SceneObject::Create("uiItemCacheParent", pool.Get());
}

void SourceCacheManager::LowMemoryCallBack() {
  // Counted before the pass, since UpdateAll removes these assets.
  size_t unused = 0;
  for (const auto& [path, asset] : Assets::assets) {
    if (asset->references <= 0) ++unused;
  }
  const size_t openBundles = Bundles::bundles.size();
  // The loader's own pass, run now instead of next frame: it unloads what nothing
  // references and then closes the bundles nothing holds.
  Assets::UpdateAll();
  // The sizes are unsigned, so min keeps the difference from wrapping: 5 bundles before and 7
  // after logs 0, not a huge number.
  Log()->warn("low memory: {} unreferenced assets and {} bundles released", unused,
              openBundles - std::min(openBundles, Bundles::bundles.size()));
}

void SourceCacheManager::ForceUnloadBundle(const std::vector<std::string>& bundleNames) {
  for (const auto& name : bundleNames) Bundles::ForceUnload(name);
}

// Builds one more instance from the stored template and records it as handed out in both maps. The
// object's own active flag is on, yet it stays hidden until the caller moves it out from under the
// inactive pool.
eng::SceneObject* SourceCacheManager::NewItem(const std::string& path) {
  auto tmpl = templates_[path];
  auto* obj = ResourcesManager::Instantiate(tmpl, uiItemCacheParent.Get());
  if (!obj) return nullptr;
  obj->SetActive(true);
  PlaceUnder(obj, uiItemCacheParent.Get());
  SourceCacheInfo info{path, obj, true, false};
  uiItemCachePool[path][obj->InstanceId()] = info;
  itemDict[obj->InstanceId()] = info;
  return obj;
}

eng::SceneObject* SourceCacheManager::PushUIItemCache(const std::string& path,
                                                      const std::shared_ptr<eng::AssetObject>& templateAsset) {
  // When the path already has instances, the passed template is ignored and the stored one serves.
  // This also covers two loads of one path finishing one after the other.
  if (auto it = uiItemCachePool.find(path); it != uiItemCachePool.end() && !it->second.empty()) {
    return GetUIItemCachePoolCatch(path);
  }
  if (!templateAsset) {
    Log()->critical("PushUIItemCache gameObject is null path:{}", path);
    return nullptr;
  }
  templates_[path] = templateAsset;
  return NewItem(path);
}

// Null for an unknown path tells the caller to load the template and push it. Otherwise the first
// idle instance whose object still exists is reused, and a new one is built when all are in use.
eng::SceneObject* SourceCacheManager::GetUIItemCachePoolCatch(const std::string& path) {
  auto it = uiItemCachePool.find(path);
  if (it == uiItemCachePool.end()) return nullptr;
  for (auto& [id, info] : it->second) {
    if (info.gameObj && !info.isActive) {
      info.isActive = true;
      itemDict[id].isActive = true;
      return info.gameObj.Get();
    }
  }
  if (!templates_[path]) {
    Log()->critical("GetUIItemCachePoolCatch get asset is null path:{}", path);
    return nullptr;
  }
  return NewItem(path);
}

// Finds the path from the object's id. Objects that are not cached items are ignored silently,
// whereas RecoverUIItemCatch logs an unknown id.
void SourceCacheManager::RecoverItem(eng::SceneObject* obj) {
  if (!obj) return;
  auto it = itemDict.find(obj->InstanceId());
  if (it == itemDict.end()) return;
  RecoverUIItemCatch(obj->InstanceId(), it->second.path);
}

void SourceCacheManager::RecoverUIItemCatch(uint64_t id, const std::string& path) {
  auto pathIt = uiItemCachePool.find(path);
  if (pathIt == uiItemCachePool.end() || !pathIt->second.count(id)) {
    Log()->critical("资源没有被正常管理，资源路径名：{} index：{}", path, id);
    return;
  }
  auto& info = pathIt->second[id];
  info.isActive = false;
  itemDict[id].isActive = false;
  // Moving the object back under the hidden root is what takes it off screen; its own active flag
  // is not touched.
  if (auto* obj = info.gameObj.Get()) PlaceUnder(obj, uiItemCacheParent.Get());
}

void SourceCacheManager::RecoverUICatch(uint64_t id) {
  auto it = uiCachePool.find(id);
  if (it == uiCachePool.end()) {
    Log()->critical("uiCachePool.ContainsKey(id) false. id is:{}", id);
    return;
  }
  it->second.isActive = false;
  if (auto* obj = it->second.gameObj.Get()) {
    obj->SetActive(false);
    obj->SetParent(uiCatchObjectParent.Get(), false);
  }
}

// Without force only idle instances go: with three instances and one in use, two are destroyed and
// the path keeps its template. The path argument is read again after the map entry is erased, so
// it must not refer to the map's own key.
void SourceCacheManager::UnLoadUIItem(const std::string& path, bool force) {
  auto it = uiItemCachePool.find(path);
  if (it == uiItemCachePool.end()) return;
  for (auto entry = it->second.begin(); entry != it->second.end();) {
    if (force || !entry->second.isActive) {
      if (auto* obj = entry->second.gameObj.Get()) eng::DestroyImmediate(obj);
      itemDict.erase(entry->first);
      entry = it->second.erase(entry);
    } else {
      ++entry;
    }
  }
  // Only when the last instance is gone are the template handle dropped and the asset unloaded,
  // under the same extended path LoadSyncSource loads from.
  if (it->second.empty()) {
    uiItemCachePool.erase(it);
    templates_.erase(path);
    ResourcesManager::UnloadAsset(SourceManager::GetPathByType(path, GAME_LOAD_TYPE::UI_ICON));
  }
}

void SourceCacheManager::UnloadUIByName(const std::string& name) {
  for (auto it = uiCachePool.begin(); it != uiCachePool.end(); ++it) {
    auto* obj = it->second.gameObj.Get();
    if (obj && obj->Name() == name) {
      // Copied because erasing the entry destroys the string. Only the first object with this name
      // is unloaded, and returning at once avoids using the erased iterator.
      const std::string path = it->second.path;
      eng::DestroyImmediate(obj);
      uiCachePool.erase(it);
      ResourcesManager::UnloadAsset(path);
      return;
    }
  }
}

void SourceCacheManager::UnloadUIByPath(const std::string& path) {
  for (auto it = uiCachePool.begin(); it != uiCachePool.end(); ++it) {
    if (it->second.path == path) {
      if (auto* obj = it->second.gameObj.Get()) eng::DestroyImmediate(obj);
      uiCachePool.erase(it);
      ResourcesManager::UnloadAsset(path);
      return;
    }
  }
}

void SourceCacheManager::AddShaderToCatch(const std::shared_ptr<eng::JsonRecord>& shader) {
  // A later shader with the same name replaces the earlier one.
  if (shader) allShaderCatch[shader->name] = shader;
}

std::shared_ptr<eng::JsonRecord> SourceCacheManager::GetShaderByCatch(const std::string& name) {
  if (auto it = allShaderCatch.find(name); it != allShaderCatch.end()) return it->second;
  return nullptr;
}
