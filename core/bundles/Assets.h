#pragma once
// Assets by path over the bundles. Each path holds one reference however often it
// is loaded, so one Unload frees it for every user; freeing happens in the
// runner's per-frame pass. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bundles/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"

// The runner: a component on the object "Assets", kept across scenes.
class AssetsRunner : public eng::Component {
 public:
  eng::StepHandle gc;

 protected:
  void OnUpdate() override;
};

class Assets {
 public:
  static inline eng::Ref<AssetsRunner> instance;
  static inline std::map<std::string, std::shared_ptr<Asset>> assets;
  static inline std::vector<std::shared_ptr<Asset>> toDestroyAssets;

  // Throws FileNotFoundError "bundle manifest not exist." or "assets manifest not exist.".
  static bool Initialize();

  static std::shared_ptr<Asset> Load(const std::string& path, eng::AssetKind type = eng::AssetKind::Any);
  static std::shared_ptr<Asset> LoadAsync(const std::string& path, eng::AssetKind type = eng::AssetKind::Any);
  static void Unload(const std::string& path);
  static void UnloadAll();
  static bool ContainsAsset(const std::string& fullPath);
  // The bundle of ASSET_BASE_PATH + path; none (and an error line) when unmapped.
  static std::optional<std::string> GetBundleName(const std::string& path);
  static void UnloadGamePlay(const std::string& prefix);
  static void UnloadExcept(const std::vector<std::string>& paths);

  // The per-frame pass (the runner calls it; tests may too).
  static void UpdateAll();
  // Forgets the runner, the assets, the bundles and the maps (tests).
  static void Reset();

 private:
  static std::shared_ptr<Asset> LoadInternal(const std::string& path, eng::AssetKind type, bool async);
};
