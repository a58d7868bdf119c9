/*
 * Keeps one Bundle per name and counts its users. Load and LoadAsync meet in LoadInternal, which
 * reuses or opens the bundle and adds a reference on each successful call; Bundle::Release takes
 * one away, and Update closes what is done and unused. Initialize comes first, since other loads
 * are refused until the dependency manifest is there. UnloadAll and the forced unloads ignore the
 * counts.
 */
#include "core/bundles/Bundles.h"

#include <algorithm>
#include <set>

#include "core/bundles/FileNotFoundError.h"
#include "core/bundles/UnloadWhere.h"
#include "core/bundles/Utility.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Bundles");
  return log;
}
}  // namespace

void Bundles::Initialize(const std::string& path) {
  dataPath = path;
  // The first flag lets this load through without a manifest and skips its dependencies. Its
  // reference is not released here, so Update leaves the bundle open.
  auto bundle = LoadInternal(Utility::GetPlatformName(), true, false);
  // A bundle that failed to open is still returned, so the error text has to be tested as well as
  // null.
  if (!bundle || !bundle->error().empty()) throw FileNotFoundError("bundle manifest not exist.");
  auto object = bundle->LoadAsset(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest);
  auto loaded = object ? object->As<eng::BundleManifest>() : nullptr;
  if (!loaded) throw FileNotFoundError("bundle manifest not exist.");
  manifest = loaded;
}

std::shared_ptr<Bundle> Bundles::Load(const std::string& assetBundleName) {
  return LoadInternal(assetBundleName, false, false);
}

std::shared_ptr<Bundle> Bundles::LoadAsync(const std::string& assetBundleName) {
  return LoadInternal(assetBundleName, false, true);
}

std::shared_ptr<Bundle> Bundles::LoadInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest,
                                              bool asyncRequest) {
  if (!isLoadingAssetBundleManifest && !manifest) {
    Log()->critical("Please initialize AssetBundleManifest by calling Bundles.Initialize()");
    return nullptr;
  }
  std::shared_ptr<Bundle> bundle;
  if (auto it = bundles.find(assetBundleName); it != bundles.end()) {
    bundle = it->second;
    // A synchronous load cannot wait: it finishes an open still running.
    if (!asyncRequest) bundle->Join();
  } else {
    bundle = asyncRequest ? std::make_shared<BundleAsync>(assetBundleName) : std::make_shared<Bundle>(assetBundleName);
    // The entry goes in before Load, which loads dependencies through this same function. Two
    // bundles that depend on each other then find the entry instead of recursing without end.
    bundles[assetBundleName] = bundle;
    Log()->info("Load {}", assetBundleName);
    bundle->Load(!isLoadingAssetBundleManifest);
  }
  bundle->Retain();
  return bundle;
}

void Bundles::Update() {
  try {
    // Bundles are gathered first because erasing during the walk would invalidate its iterator.
    // These handles also keep each bundle alive from the erase to its Unload.
    std::vector<std::shared_ptr<Bundle>> collected;
    for (const auto& [name, bundle] : bundles) {
      if (bundle->isDone() && bundle->references <= 0) collected.push_back(bundle);
    }
    for (const auto& bundle : collected) {
      auto it = bundles.find(bundle->name);
      if (it != bundles.end() && it->second == bundle) bundles.erase(it);
      bundle->Unload();
    }
  } catch (const std::exception& e) {
    Log()->critical("bundle pass failed: {}", e.what());
  }
}

void Bundles::UnloadAll() {
  auto all = std::move(bundles);
  bundles.clear();
  for (auto& [name, bundle] : all) bundle->Unload();
}

void Bundles::ForceUnload(const std::string& name) {
  auto it = bundles.find(name);
  if (it == bundles.end()) return;
  // This handle keeps the bundle alive once its table entry is gone.
  auto bundle = it->second;
  bundles.erase(it);
  bundle->Unload();
}

// Needs the exact bundle name, whereas Assets::UnloadGamePlay matches part of a path.
void Bundles::UnloadGamePlay(const std::string& name) { ForceUnload(name); }

// Dependencies of a listed bundle are not kept for it; they must be in the list too, and
// GetAllDependenciess can gather them.
void Bundles::ForceUnloadExceptList(const std::vector<std::string>& names) { UnloadAllBut(bundles, names); }

std::vector<std::string> Bundles::GetAllDependenciess(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  if (!manifest) return out;
  // The last name goes first and repeats are dropped: if x needs c and d and y needs d, then {x,
  // y} gives d, c.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    for (const auto& dep : manifest->GetAllDependencies(*it)) {
      if (std::find(out.begin(), out.end(), dep) == out.end()) out.push_back(dep);
    }
  }
  return out;
}

void Bundles::Reset() {
  UnloadAll();
  toDestroyBundles.clear();
  manifest.reset();
  dataPath.clear();
}
