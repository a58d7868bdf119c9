#pragma once
// Downloads pictures' own bundles from the content CDN into the store, one after
// another, and reports progress with "UpdateDownloadState". A bundle is written
// only once its bytes match the CDN file list's MD5, through a temporary file
// renamed into place, so a failed or half download never replaces a good copy.
// The step runs on the thread manager's host. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/content/AssetUpdateStatus.h"
#include "core/content/UpdateInfo.h"
#include "engine/base/Log.h"
#include "engine/step/Step.h"

class SimpleAssetUpdater {
 public:
  using Finish = std::function<void(bool succeeded)>;
  using Progress = std::function<void(float progress)>;

  explicit SimpleAssetUpdater(Finish finish = nullptr);
  ~SimpleAssetUpdater();
  SimpleAssetUpdater(const SimpleAssetUpdater&) = delete;
  SimpleAssetUpdater& operator=(const SimpleAssetUpdater&) = delete;

  // Keeps the list (picture names, hashed like pack names for their files),
  // starts a fresh record named recordName and the download step. A download
  // still running is stopped first.
  void StartUpdate(std::vector<std::string> list, std::string recordName = {});

  // name is the bundle's store name (already hashed): true when its file is
  // missing; false when the store or CDN version entry is missing; else whether
  // the store's version is below the CDN's.
  static bool NeedUpdate(const std::string& name);
  // The same answer for a picture name, which is hashed first.
  static AssetUpdateStatus GetAssetStatus(const std::string& name);

  // None before the first StartUpdate.
  const std::optional<UpdateInfo>& Info() const { return updateInfo; }
  bool IsWorking() const { return updateInfo && updateInfo->state == UpdateInfo::WORKING; }

  std::vector<std::string> bundleList;
  Finish onFinish;
  std::vector<uint64_t> totalSize;     // listed size of each bundle
  std::vector<uint64_t> downloadSize;  // bytes of each bundle fetched so far
  uint64_t entireSize = 0;
  float progress = 0.0f;
  Progress OnUpdateProgress;
  std::optional<UpdateInfo> updateInfo;

 private:
  eng::Step Update();
  bool InitSize();
  void Report(size_t index, float requestProgress);
  void Fail(const std::string& why);
  void End(bool succeeded);

  eng::Logger log;
};
