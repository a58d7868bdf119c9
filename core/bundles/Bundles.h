#pragma once
// Bundles by name, with dependencies and reference counts. The loader's per-frame
// pass closes every bundle that is done and no longer referenced.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bundles/Bundle.h"
#include "engine/assets/BundleManifest.h"

class Bundles {
 public:
  static inline std::string dataPath;
  static inline std::shared_ptr<eng::BundleManifest> manifest;
  static inline std::map<std::string, std::shared_ptr<Bundle>> bundles;
  static inline std::vector<std::shared_ptr<Bundle>> toDestroyBundles;
  static inline std::vector<std::string> activeVariants;

  // Opens the platform manifest bundle and reads its dependency manifest; throws
  // FileNotFoundError "bundle manifest not exist." when either is missing.
  static void Initialize(const std::string& path);

  static std::shared_ptr<Bundle> Load(const std::string& assetBundleName);
  static std::shared_ptr<Bundle> LoadAsync(const std::string& assetBundleName);
  static std::shared_ptr<Bundle> LoadInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest,
                                              bool asyncRequest);

  // The per-frame pass.
  static void Update();

  static void UnloadAll();
  static void ForceUnload(const std::string& name);
  static void UnloadGamePlay(const std::string& name);
  static void ForceUnloadExceptList(const std::vector<std::string>& names);
  static std::vector<std::string> GetAllDependenciess(const std::vector<std::string>& names);

  // Back to nothing loaded and no manifest (tests).
  static void Reset();
};
