#pragma once
// One loaded asset path. The game reads `asset` once the load is done; an
// unloaded asset's handle is empty, so nothing is left pointing at freed data.
// Can be waited on as a step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundles/Bundle.h"
#include "engine/assets/AssetObject.h"
#include "engine/step/Step.h"

class Asset : public eng::AsyncOperation {
 public:
  Asset(std::string path, eng::AssetKind type) : assetPath(std::move(path)), assetType(type) {}
  ~Asset() override = default;

  int references = 0;
  std::string assetPath;
  eng::AssetKind assetType;
  std::shared_ptr<eng::AssetObject> asset;
  std::vector<std::function<void(Asset&)>> completed;

  virtual bool isDone() const { return true; }
  virtual float progress() const { return 1.0f; }
  // False when the load could not even start (no bundle for the path).
  virtual bool OnLoad() { return true; }
  virtual void OnUnload() {}
  // Finishes a pending asynchronous load now (a synchronous load of the same
  // path joins it); its listeners still fire in the next pass.
  virtual void Join() {}

  bool IsDone() const override { return isDone(); }
  float Progress() const override { return progress(); }

  template <class T>
  std::shared_ptr<T> Get() const {
    return asset ? asset->As<T>() : nullptr;
  }

  bool Load() { return OnLoad(); }
  void Unload();
  void Retain() { ++references; }
  void Release();
  // Fires `completed` once when the load is done; answers whether it is.
  bool Update();

 private:
  bool fired_ = false;
};

// Synchronous: the bundle is opened and the object read in OnLoad.
class BundleAsset : public Asset {
 public:
  BundleAsset(std::string path, eng::AssetKind type, std::string bundleName)
      : Asset(std::move(path), type), bundleName_(std::move(bundleName)) {}
  bool OnLoad() override;
  void OnUnload() override;

 protected:
  std::shared_ptr<Bundle> request;
  std::string bundleName_;
};

// Asynchronous: 0 waiting for the bundle, 1 waiting for the object, 2 done.
class BundleAssetAsync : public BundleAsset {
 public:
  using BundleAsset::BundleAsset;
  bool isDone() const override;
  float progress() const override;
  bool OnLoad() override;
  void OnUnload() override;
  void Join() override;

 private:
  bool Advance();
  std::shared_ptr<eng::AssetLoadRequest> abRequest;
  int loadState = 0;
};
