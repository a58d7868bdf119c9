#pragma once
// The one facade through which the game loads assets by path (over Assets and
// Bundles). Loads hand out shared handles: a path that no bundle holds gives an
// empty one, and an unloaded asset's handle reads empty rather than dangling.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"

class ResourcesManager {
 public:
  using Args = std::vector<std::any>;
  using Callback = std::function<void(std::shared_ptr<eng::AssetObject>, const Args&)>;

  // Hands the bundle-mode switch to the loader, then initialises it (throws the
  // loader's FileNotFoundError when the manifests are missing).
  static void Initalize();

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    auto object = Load(path);
    return object ? object->As<T>() : nullptr;
  }
  static std::shared_ptr<eng::AssetObject> Load(const std::string& path);
  static std::shared_ptr<eng::AssetObject> Load(const std::string& path, eng::AssetKind type);

  static void UnloadAsset(const std::string& path);
  static void UnloadAll();

  // Waits for the loader and calls back with the asset (none when missing).
  static eng::Step LoadInternalAssetAsync(std::string path, eng::AssetKind type, Callback callback, Args args);
  // The same, started on the ThreadManager host.
  static void LoadAssetAsync(const std::string& path, eng::AssetKind type, Callback callback, Args args = {});
  template <class T>
  static void LoadAssetAsync(const std::string& path, std::function<void(std::shared_ptr<T>, const Args&)> callback,
                             Args args = {}) {
    LoadAssetAsync(
        path, eng::AssetKind::Any,
        [callback](std::shared_ptr<eng::AssetObject> object, const Args& a) {
          if (callback) callback(object ? object->As<T>() : nullptr, a);
        },
        std::move(args));
  }
  static void LoadAssetAsync(const std::string& path, std::function<void(std::shared_ptr<eng::AssetObject>)> callback);
  // One after another, an end-of-frame wait after each; calls back once with the list.
  static eng::Step LoadAssetAsyncByGroup(std::vector<std::string> paths, eng::AssetKind type,
                                         std::function<void(std::vector<std::shared_ptr<eng::AssetObject>>)> callback);

  // A material asset (a ".mat" record) by path, one shared material per loaded
  // asset; none when it is missing or unreadable (logged).
  static std::shared_ptr<eng::Material> LoadMaterial(const std::string& path);

  // A scene object built from a template asset (none for anything else).
  static eng::SceneObject* Instantiate(const std::shared_ptr<eng::AssetObject>& templateAsset,
                                       eng::SceneObject* parent = nullptr);

  // Bundle-mode operations: nothing happens while the switch is off.
  static void ForceUnloadBundle(const std::string& path);
  static std::string GetAssetBundle(const std::string& path);
  static void UnloadGamePlay(const std::string& name);
  static void ForecUnloadBundleExceptWithAssetPath(const std::vector<std::string>& paths);
};
