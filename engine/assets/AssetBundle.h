#pragma once
// An opened bundle file. Opening reads and checks the whole file (see
// BundleFile); loading decodes one entry. Both exist as awaitable operations
// that advance once per frame on the main thread, so a step can wait on them
// and read their progress.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/assets/BundleFile.h"
#include "engine/step/Step.h"

namespace eng {

class AssetBundle;

class BundleOpenRequest : public AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  float Progress() const override;
  // The bundle once done, or none with Error() set.
  std::shared_ptr<AssetBundle> Bundle() const { return bundle_; }
  const std::string& Error() const { return error_; }
  // Reads what is left and opens the bundle now (a synchronous load that
  // meets this open joins it); nothing when done.
  void Complete();

 private:
  friend class AssetBundle;
  void Advance(const std::shared_ptr<BundleOpenRequest>& self);
  // One chunk, or the rest when all; false while bytes are left to read.
  bool ReadChunk(bool all);
  void Finish();
  std::string path_;
  uint64_t offset_ = 0;
  uint64_t total_ = 0;
  std::vector<uint8_t> bytes_;
  std::shared_ptr<void> stream_;
  std::shared_ptr<AssetBundle> bundle_;
  std::string error_;
  bool done_ = false;
};

class AssetLoadRequest : public AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  // The object once done, or none (missing entry, bad data, bundle unloaded).
  std::shared_ptr<AssetObject> Asset() const { return asset_; }
  const std::string& Error() const { return error_; }

 private:
  friend class AssetBundle;
  std::shared_ptr<AssetObject> asset_;
  std::string error_;
  bool done_ = false;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Bytes per frame an asynchronous open reads.
  static constexpr size_t kAsyncChunk = 1 << 20;

  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset,
                                                   std::string* error = nullptr);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset, std::string name,
                                                     std::string* error = nullptr);
  // None (error says why) when the file cannot be opened at all or is not a
  // regular file of plausible size; otherwise a request that ends with the
  // bundle or with an error.
  static std::shared_ptr<BundleOpenRequest> LoadFromFileAsync(const std::string& path, uint64_t offset,
                                                              std::string* error = nullptr);

  const std::string& Name() const { return name_; }
  bool IsUnloaded() const { return !file_; }
  std::vector<BundleEntry> Entries() const;
  bool Contains(const std::string& name, AssetKind kind = AssetKind::Any) const;

  // The same object while anyone holds it; none when absent or undecodable.
  std::shared_ptr<AssetObject> LoadAsset(const std::string& name, AssetKind kind = AssetKind::Any,
                                         std::string* error = nullptr);
  // Decodes on the next frame.
  std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& name, AssetKind kind = AssetKind::Any);

  // Closes the bundle; with unloadAllLoadedObjects every object handed out from
  // it is released too (its handles read empty).
  void Unload(bool unloadAllLoadedObjects);

  // Bundles opened and not yet unloaded (tests, debug overlay).
  static size_t OpenCount();
  ~AssetBundle();

 private:
  friend class BundleOpenRequest;
  AssetBundle() = default;
  std::string name_;
  std::shared_ptr<BundleFile> file_;
  std::map<std::pair<std::string, AssetKind>, std::weak_ptr<AssetObject>> loaded_;
};

}  // namespace eng
