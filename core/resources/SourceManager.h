#pragma once
// Turns a resource path and a GAME_LOAD_TYPE into the asset path and sets up the
// resource layer once. Also keeps cached instances of interface items.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/config/CommonEnum.h"
#include "core/singleton/Singleton.h"
#include "engine/assets/AssetObject.h"

class SourceManager : public Singleton<SourceManager> {
 public:
  static inline std::map<GAME_LOAD_TYPE, std::string> extMap;

  // path + the type's extension; path unchanged for a type outside the map.
  static std::string GetPathByType(const std::string& path, int type);
  static std::string GetPathByType(const std::string& path, GAME_LOAD_TYPE type) {
    return GetPathByType(path, static_cast<int>(type));
  }

  // Once per process.
  void InitSourceManager();
  void ReSetSourceManager();
  bool IsInitialised() const { return initFag; }

  // Interface-item caches.
  eng::SceneObject* LoadSyncSource(const std::string& path);
  void LoadSource(const std::string& path, GAME_LOAD_TYPE loadType,
                  std::function<void(eng::SceneObject*, std::shared_ptr<eng::AssetObject>)> callback);
  void RecoverSource(const std::string& path, eng::SceneObject* obj);

  // Forgets the once-only flag (tests).
  static void ResetForTests();

 private:
  static void FillExtMap();
  static inline bool initFag = false;
};
