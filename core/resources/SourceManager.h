#pragma once
// Turns a resource path and a GAME_LOAD_TYPE into the asset path and sets up the
// resource layer once. Also keeps cached instances of interface items.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

  // The kind a load type's files are packed as: UI and UI_ICON templates,
  // SHADER shaders, MATERIAL materials, AUDIOCLIP sounds.
  static eng::AssetKind KindOf(GAME_LOAD_TYPE type);

  // Interface-item caches.
  eng::SceneObject* LoadSyncSource(const std::string& path);

  using Args = std::vector<std::any>;
  using SourceCallback = std::function<void(eng::SceneObject* instance, std::shared_ptr<eng::AssetObject> asset,
                                            const Args& args)>;
  // UI_ICON: an idle cached instance is handed over at once when there is one.
  // Otherwise GetPathByType(path, loadType) is loaded asynchronously as the
  // type's kind: a template is instantiated into the item cache and handed over
  // with its instance; any other asset is handed over with no instance. A
  // missing asset, or one of another kind, hands over none (and a log line).
  void LoadSource(const std::string& path, GAME_LOAD_TYPE loadType, SourceCallback callback, Args args = {});
  // Non-template types, the asset converted to T (none when it is not a T).
  // Template types are refused with a log line: their caller wants the instance.
  template <class T>
  void LoadSource(const std::string& path, GAME_LOAD_TYPE loadType,
                  std::function<void(std::shared_ptr<T>, const Args&)> callback, Args args = {}) {
    if (KindOf(loadType) == eng::AssetKind::Template) {
      RefuseTypedTemplate(path);
      if (callback) callback(nullptr, args);
      return;
    }
    LoadSource(
        path, loadType,
        SourceCallback([callback](eng::SceneObject*, std::shared_ptr<eng::AssetObject> asset, const Args& a) {
          if (callback) callback(asset ? asset->As<T>() : nullptr, a);
        }),
        std::move(args));
  }
  void RecoverSource(const std::string& path, eng::SceneObject* obj);

  // Forgets the once-only flag (tests).
  static void ResetForTests();

 private:
  static void FillExtMap();
  static void RefuseTypedTemplate(const std::string& path);
  static inline bool initFag = false;
};
