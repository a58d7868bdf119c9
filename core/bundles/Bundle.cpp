/*
 * Opens a bundle file at once or in the background, pulls in the bundles it depends on, and reads
 * objects from it. Loading takes one reference on each dependency, and Unload gives exactly those
 * back. Failures are kept as error text or logged rather than thrown, so a caller has to look at
 * the bundle after loading it.
 */
#include "core/bundles/Bundle.h"

#include "core/bundles/Bundles.h"
#include "core/config/Global.h"

Bundle::Bundle(std::string bundleName) : name(std::move(bundleName)), log_(eng::GetLogger("Bundle")) {}

void Bundle::OnLoad(bool loadDependencies) {
  std::string reason;
  // The folder and name are joined with nothing between them, so dataPath must end in a separator.
  _assetBundle = eng::AssetBundle::LoadFromFile(Bundles::dataPath + name, Global::BUNDLE_OFFSET, &reason);
  if (!_assetBundle) {
    SetError(name + " LoadFromFile failed.");
    log_->error("{} ({})", error(), reason);
  }
  if (loadDependencies) LoadDependencies(false);
}

void Bundle::LoadDependencies(bool async) {
  if (!Bundles::manifest) return;
  for (const auto& dep : Bundles::manifest->GetAllDependencies(name)) {
    if (auto bundle = Bundles::LoadInternal(dep, false, async)) dependencies.push_back(bundle);
  }
}

// A plain Bundle has finished its own open in OnLoad, so only dependencies can still be pending.
void Bundle::Join() {
  for (const auto& dep : dependencies) dep->Join();
}

void Bundle::OnUnload() {
  if (_assetBundle) _assetBundle->Unload(true);
  _assetBundle.reset();
}

// Nothing closes here; Bundles::Update does that once the bundle is done and the count is zero or
// less.
void Bundle::Release() {
  --references;
  if (references < 0) log_->warn("bundle:{} refCount < 0", name);
  log_->warn("bundle:{} refCount = {}", name, references);
}

void Bundle::Unload() {
  log_->critical("Unload {}", name);
  OnUnload();
  // A dependency only loses one reference. If that was its last, it closes in a later
  // Bundles::Update, because the current pass has already chosen its bundles.
  for (auto& dep : dependencies) dep->Release();
  dependencies.clear();
}

std::shared_ptr<eng::AssetObject> Bundle::LoadAsset(const std::string& assetName, eng::AssetKind kind) const {
  auto bundle = assetBundle();
  if (!bundle) return nullptr;
  std::string reason;
  auto object = bundle->LoadAsset(assetName, kind, &reason);
  if (!object) log_->error("{}: {}", name, reason);
  return object;
}

float BundleAsync::progress() const {
  // The mean of the bundle's own open and its dependencies: 0.5 with dependencies at 1.0 and 0.0
  // gives 1.5 / 3 = 0.5. A missing request counts as finished.
  float sum = _request ? _request->Progress() : 1.0f;
  for (const auto& dep : dependencies) sum += dep->progress();
  return sum / static_cast<float>(1 + dependencies.size());
}

bool BundleAsync::isDone() const {
  if (!error().empty()) return true;
  if (_request && !_request->IsDone()) return false;
  for (const auto& dep : dependencies) {
    if (!dep->isDone()) return false;
    if (!dep->error().empty()) {
      // One failed dependency settles the whole bundle: the stored error makes later calls return
      // true at once, so done does not mean usable.
      const_cast<BundleAsync*>(this)->SetError("Falied to load Dependencies " + dep->name);
      return true;
    }
  }
  // isDone is polled repeatedly, and reported_ limits this to one log line.
  if (_request && !_request->Bundle() && !reported_) {
    reported_ = true;
    log_->error("{} did not open ({})", name, _request->Error());
  }
  return true;
}

std::shared_ptr<eng::AssetBundle> BundleAsync::assetBundle() const {
  if (_assetBundle) return _assetBundle;
  return _request && _request->IsDone() ? _request->Bundle() : nullptr;
}

void BundleAsync::OnLoad(bool loadDependencies) {
  std::string reason;
  _request = eng::AssetBundle::LoadFromFileAsync(Bundles::dataPath + name, Global::BUNDLE_OFFSET, &reason);
  if (!_request) {
    SetError(name + " LoadFromFileAsync falied.");
    log_->error("{} ({})", error(), reason);
  }
  if (loadDependencies) LoadDependencies(true);
}

void BundleAsync::Join() {
  Bundle::Join();
  if (_request && !_request->IsDone()) {
    log_->info("{}: a synchronous load joins its pending open", name);
    _request->Complete();
  }
}

void BundleAsync::OnUnload() {
  // The base class closes only _assetBundle, so a finished request must hand its bundle over
  // before it is dropped.
  if (!_assetBundle && _request && _request->IsDone()) _assetBundle = _request->Bundle();
  _request.reset();
  Bundle::OnUnload();
}
