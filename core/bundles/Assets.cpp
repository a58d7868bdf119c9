/*
 * Turns an asset path into a shared Asset and keeps it in one table until the per-frame pass drops
 * it. A load looks the path up in the table first, then picks a bundle by pack name or through
 * Manifest, and leaves the opening to the asset it creates. Unload lowers a count and UpdateAll
 * does the removal, while the bulk unloads act at once whatever the count. Initialize must run
 * before any load, because both the bundle dependencies and the path map are read there.
 */
#include "core/bundles/Assets.h"

#include <algorithm>
#include <cctype>

#include "core/bundles/Bundles.h"
#include "core/bundles/FileNotFoundError.h"
#include "core/bundles/Manifest.h"
#include "core/bundles/UnloadWhere.h"
#include "core/bundles/Utility.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/util/Digest.h"
#include "core/util/TextFormatter.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/SceneObject.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Assets");
  return log;
}

// Synchronous loads of "Gameplay/<pack>/..." read the pack's own bundle.
std::optional<std::string> GameplayBundleName(const std::string& path) {
  if (path.rfind("Gameplay", 0) != 0) return std::nullopt;
  const auto first = path.find('/');
  if (first == std::string::npos) return std::nullopt;
  const auto second = path.find('/', first + 1);
  // For "Gameplay/Beads/Level/a.prefab" the slashes are at 8 and 14, so this takes 14 - 8 - 1 = 5
  // characters from 9: "Beads", lowered to "beads" before hashing. With no second slash the rest
  // of the path is the pack.
  std::string pack = path.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  std::transform(pack.begin(), pack.end(), pack.begin(), [](unsigned char c) { return std::tolower(c); });
  return Digest::HashedPackName(pack, false) + Global::BundleExtName;
}

eng::Step CollectUnused() {
  co_await eng::NextFrame();
  // Objects are freed with their last handle; nothing else to collect.
}

}  // namespace

void AssetsRunner::OnUpdate() { Assets::UpdateAll(); }

bool Assets::Initialize() {
  if (!instance) {
    auto* object = eng::SceneObject::Create("Assets");
    object->KeepAcrossScenes();
    instance = object->AddComponent<AssetsRunner>();
  }
  // This comes first because Bundles::Load answers null until the dependency manifest is set.
  Bundles::Initialize(Env::StorePath());
  auto bundle = Bundles::Load(Utility::GetManifestBundlePath());
  if (!bundle) throw FileNotFoundError("assets manifest not exist.");
  auto text = bundle->LoadAsset("Manifest.txt", eng::AssetKind::Text);
  if (auto map = text ? text->As<eng::TextAsset>() : nullptr) {
    Manifest::Load(map->text);
    // Release only lowers the count; the bundle closes in a later Bundles::Update, after the text
    // has been parsed.
    bundle->Release();
    text->Release();
    return true;
  }
  Log()->error("no Manifest.txt in {}; the asset map stays empty", Utility::GetManifestBundlePath());
  // A bundle that did not open holds no bytes and keeps its reference; one that
  // opened without its map would stay open for the process, so it is released.
  if (bundle->error().empty()) bundle->Release();
  return true;
}

std::optional<std::string> Assets::GetBundleName(const std::string& path) {
  const std::string full = TextFormatter::Format("{0}{1}", Global::ASSET_BASE_PATH, path);
  auto it = Manifest::amap.find(full);
  // The index is checked against allBundles as well, so a bad entry counts as unmapped instead of
  // reading outside the vector.
  if (it == Manifest::amap.end() || it->second < 0 || it->second >= static_cast<int>(Manifest::allBundles.size())) {
    Log()->error("GetBundleName amap not contain path:{}", full);
    return std::nullopt;
  }
  return Manifest::allBundles[it->second];
}

// Takes the path as the map stores it; unlike GetBundleName it does not put ASSET_BASE_PATH in
// front.
bool Assets::ContainsAsset(const std::string& fullPath) { return Manifest::amap.count(fullPath) != 0; }

std::shared_ptr<Asset> Assets::Load(const std::string& path, eng::AssetKind type) {
  return LoadInternal(path, type, false);
}

std::shared_ptr<Asset> Assets::LoadAsync(const std::string& path, eng::AssetKind type) {
  return LoadInternal(path, type, true);
}

std::shared_ptr<Asset> Assets::LoadInternal(const std::string& path, eng::AssetKind type, bool async) {
  if (auto it = assets.find(path); it != assets.end()) {
    // A synchronous load cannot wait: it finishes a load still running.
    if (!async && !it->second->isDone()) it->second->Join();
    return it->second;
  }
  // Only a synchronous load tries the pack name, and that name is not checked against the map.
  // Asynchronous loads and other paths go through GetBundleName.
  std::optional<std::string> bundleName = async ? std::nullopt : GameplayBundleName(path);
  if (!bundleName) bundleName = GetBundleName(path);
  std::shared_ptr<Asset> asset;
  if (!bundleName) {
    // No bundle holds the path: a finished asset with nothing in it and no
    // reference, which the next pass removes. Callers see none.
    asset = std::make_shared<Asset>(path, type);
    assets[path] = asset;
    asset->Update();
    return asset;
  }
  if (async) {
    asset = std::make_shared<BundleAssetAsync>(path, type, *bundleName);
  } else {
    asset = std::make_shared<BundleAsset>(path, type, *bundleName);
  }
  assets[path] = asset;
  asset->Load();
  asset->Update();
  // The count must be above zero before the next UpdateAll, which removes a finished asset at zero
  // or less. Later loads of the path return early and add nothing.
  asset->references = 1;
  return asset;
}

// The asset stays in the table until UpdateAll finds it done, so a load still running is not cut
// off here. An unknown path is ignored.
void Assets::Unload(const std::string& path) {
  if (auto it = assets.find(path); it != assets.end()) it->second->Release();
}

void Assets::UnloadAll() {
  auto all = std::move(assets);
  assets.clear();
  for (auto& [path, asset] : all) {
    asset->Release();
    asset->Unload();
  }
}

// The text may stand anywhere in the path, not just at its start, and an empty one matches every
// entry. Reference counts are not consulted.
void Assets::UnloadGamePlay(const std::string& prefix) {
  UnloadWhere(assets, [&prefix](const std::string& path) { return path.find(prefix) != std::string::npos; });
}

// Paths are compared exactly as they were given to Load, and an empty list unloads everything.
void Assets::UnloadExcept(const std::vector<std::string>& paths) { UnloadAllBut(assets, paths); }

void Assets::UpdateAll() {
  try {
    // A completion listener may load more; walk a copy.
    std::vector<std::shared_ptr<Asset>> current;
    current.reserve(assets.size());
    for (const auto& [path, asset] : assets) current.push_back(asset);
    for (const auto& asset : current) {
      const bool done = asset->Update();
      if (done && asset->references <= 0) toDestroyAssets.push_back(asset);
    }
  } catch (const std::exception& e) {
    Log()->error("asset pass failed: {}", e.what());
    toDestroyAssets.clear();
    throw;
  }
  const bool removed = !toDestroyAssets.empty();
  for (auto it = toDestroyAssets.rbegin(); it != toDestroyAssets.rend(); ++it) {
    auto found = assets.find((*it)->assetPath);
    // A listener may have unloaded this path and loaded it again during the walk, so the entry is
    // erased only if it is still this same asset.
    if (found != assets.end() && found->second == *it) assets.erase(found);
    (*it)->Unload();
  }
  toDestroyAssets.clear();
  if (removed && instance) {
    // Stopping the earlier step keeps at most one collection pending when several passes in a row
    // remove assets.
    if (instance->gc.IsValid()) instance->StopStep(instance->gc);
    instance->gc = instance->StartStep(CollectUnused());
  }
  // Running after the asset unloads lets bundles whose count reached zero there close in the same
  // pass. An exception above is rethrown, so this is then not reached.
  Bundles::Update();
}

void Assets::Reset() {
  UnloadAll();
  toDestroyAssets.clear();
  Bundles::Reset();
  Manifest::Init();
  instance.Reset();
}
