#pragma once
// Hidden roots of cached interface instances, the shader cache and the answer
// to a low-memory notice.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/JsonRecord.h"

struct SourceCacheInfo {
  std::string path;
  eng::Ref<eng::SceneObject> gameObj;
  bool isActive = false;  // handed out
  bool needDis = false;
};

class SourceCacheManager : public Singleton<SourceCacheManager> {
 public:
  eng::Ref<eng::SceneObject> pool;
  eng::Ref<eng::SceneObject> uiCatchObjectParent;
  eng::Ref<eng::SceneObject> uiItemCacheParent;
  std::map<uint64_t, SourceCacheInfo> uiCachePool;
  std::map<std::string, std::map<uint64_t, SourceCacheInfo>> uiItemCachePool;
  std::map<uint64_t, SourceCacheInfo> itemDict;
  std::map<std::string, std::shared_ptr<eng::JsonRecord>> allShaderCatch;

  // Resets the caches and listens for the platform's low-memory notice (once).
  void InitSourceCacheManager();
  void ReSetSourceCacheManager();
  // Unloads at once every asset nothing references, then closes every bundle
  // nothing holds; what is in use stays.
  void LowMemoryCallBack();
  // Closes each named bundle at once, with every object loaded from it.
  void ForceUnloadBundle(const std::vector<std::string>& bundleNames);

  eng::SceneObject* PushUIItemCache(const std::string& path, const std::shared_ptr<eng::AssetObject>& templateAsset);
  eng::SceneObject* GetUIItemCachePoolCatch(const std::string& path);
  void RecoverItem(eng::SceneObject* obj);
  void RecoverUIItemCatch(uint64_t id, const std::string& path);
  void RecoverUICatch(uint64_t id);
  void UnLoadUIItem(const std::string& path, bool force);
  void UnloadUIByName(const std::string& name);
  void UnloadUIByPath(const std::string& path);

  void AddShaderToCatch(const std::shared_ptr<eng::JsonRecord>& shader);
  std::shared_ptr<eng::JsonRecord> GetShaderByCatch(const std::string& name);

 protected:
  void OnDestroyed() override;

 private:
  eng::SceneObject* NewItem(const std::string& path);
  std::map<std::string, std::shared_ptr<eng::AssetObject>> templates_;
  uint64_t lowMemoryToken_ = 0;
};
