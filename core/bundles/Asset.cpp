/*
 * Loads assets out of bundles, either within OnLoad or step by step while being polled. Update
 * asks isDone and, the first time it is true, calls the completed listeners. In BundleAssetAsync,
 * loadState is 0 while the bundle loads, 1 while the object is read and 2 when finished; both
 * isDone and Join drive it through Advance. Unload lets go of the asset before OnUnload releases
 * the bundle request.
 */
#include "core/bundles/Asset.h"

#include "core/bundles/Bundles.h"
#include "core/bundles/Utility.h"
#include "engine/base/Log.h"

void Asset::Unload() {
  // A template may still be copied by live objects' owners; only drop our handle.
  if (asset && asset->Kind() != eng::AssetKind::Template) asset->Release();
  asset.reset();
  OnUnload();
  assetPath.clear();
}

void Asset::Release() {
  --references;
  if (references < 0) eng::GetLogger("Assets")->error("asset:{} refCount < 0", assetPath);
}

bool Asset::Update() {
  if (!isDone()) return false;
  if (!fired_) {
    fired_ = true;
    // The list is moved out first, so a listener that adds to completed does not disturb this
    // loop.
    auto listeners = std::move(completed);
    completed.clear();
    for (auto& listener : listeners) {
      if (listener) listener(*this);
    }
  }
  return true;
}

bool BundleAsset::OnLoad() {
  request = Bundles::Load(bundleName_);
  if (request && request->error().empty()) asset = request->LoadAsset(Utility::GetAssetName(assetPath), assetType);
  return true;
}

void BundleAsset::OnUnload() {
  if (request) request->Release();
  request.reset();
}

bool BundleAssetAsync::OnLoad() {
  request = Bundles::LoadAsync(bundleName_);
  loadState = 0;
  return true;
}

// isDone advances the load, as the scheduler polls it every frame.
bool BundleAssetAsync::isDone() const { return const_cast<BundleAssetAsync*>(this)->Advance(); }

// Returns true when there is nothing left to wait for, which includes failure: the asset then
// stays null and Update still calls the listeners.
bool BundleAssetAsync::Advance() {
  if (!request || !request->error().empty()) return true;
  if (loadState == 0) {
    if (!request->isDone()) return false;
    if (!request->error().empty()) return true;
    auto bundle = request->assetBundle();
    if (!bundle) {
      eng::GetLogger("Assets")->critical("assetBundle is null assetName:{} bundle:{}", Utility::GetAssetName(assetPath),
                                         request->name);
      loadState = 2;
      return true;
    }
    abRequest = bundle->LoadAssetAsync(Utility::GetAssetName(assetPath), assetType);
    loadState = abRequest ? 1 : 2;
    return loadState == 2;
  }
  if (loadState == 1) {
    if (!abRequest->IsDone()) return false;
    asset = abRequest->Asset();
    if (!asset && !abRequest->Error().empty()) eng::GetLogger("Assets")->error("{}", abRequest->Error());
    abRequest.reset();
    loadState = 2;
  }
  return true;
}

// Finishes the load within this call. Once the bundle is joined, Advance may get only as far as
// posting the object's read, which is then replaced by a direct one.
void BundleAssetAsync::Join() {
  if (!request) return;
  request->Join();
  if (Advance()) return;
  if (loadState == 1) {
    // The object's read was only posted: read it now.
    abRequest.reset();
    if (request->error().empty()) asset = request->LoadAsset(Utility::GetAssetName(assetPath), assetType);
    loadState = 2;
  }
}

float BundleAssetAsync::progress() const {
  if (!request || !request->error().empty() || loadState == 2) return 1.0f;
  // Bundle and object count half each: a bundle at 1.0 with the object at 0.5 gives 0.75, and a
  // bundle alone at 0.6 gives 0.3.
  if (loadState == 1 && abRequest) return (abRequest->Progress() + request->progress()) / 2.0f;
  return request->progress() / 2.0f;
}

void BundleAssetAsync::OnUnload() {
  abRequest.reset();
  loadState = 0;
  BundleAsset::OnUnload();
}
