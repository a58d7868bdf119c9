#pragma once
// One opened bundle of the loader, with its dependencies and reference count.
// Can be waited on as a step (an asynchronous bundle is done once its open and
// every dependency are done).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/step/Step.h"

class Bundle : public eng::AsyncOperation {
 public:
  explicit Bundle(std::string bundleName);
  ~Bundle() override = default;

  int references = 0;
  std::string name;
  std::vector<std::shared_ptr<Bundle>> dependencies;

  virtual const std::string& error() const { return error_; }
  virtual void SetError(std::string text) { error_ = std::move(text); }
  virtual float progress() const { return 1.0f; }
  virtual bool isDone() const { return true; }
  virtual std::shared_ptr<eng::AssetBundle> assetBundle() const { return _assetBundle; }
  // Opens the file (store folder + name, past the lead bytes), then its dependencies.
  virtual void OnLoad(bool loadDependencies);
  virtual void OnUnload();
  // Finishes a pending asynchronous open now, dependencies first, so that a
  // synchronous load meeting it reads the same bundle; nothing when done.
  virtual void Join();

  bool IsDone() const override { return isDone(); }
  float Progress() const override { return progress(); }

  void Load(bool loadDependencies) { OnLoad(loadDependencies); }
  void Retain() { ++references; }
  void Release();
  // Closes the bundle with every object loaded from it and releases its dependencies.
  void Unload();

  // The object by file name and kind; none while the bundle has no platform bundle.
  std::shared_ptr<eng::AssetObject> LoadAsset(const std::string& assetName, eng::AssetKind kind) const;

 protected:
  void LoadDependencies(bool async);
  std::string error_;
  std::shared_ptr<eng::AssetBundle> _assetBundle;
  eng::Logger log_;
};

class BundleAsync : public Bundle {
 public:
  explicit BundleAsync(std::string bundleName) : Bundle(std::move(bundleName)) {}

  float progress() const override;
  bool isDone() const override;
  std::shared_ptr<eng::AssetBundle> assetBundle() const override;
  void OnLoad(bool loadDependencies) override;
  void OnUnload() override;
  void Join() override;

 private:
  std::shared_ptr<eng::BundleOpenRequest> _request;
  mutable bool reported_ = false;
};
