/*
 * Opens bundle files and hands out the objects decoded from their entries. A synchronous open
 * reads all the bytes and parses them at once; an asynchronous one posts itself to the main thread
 * and reads a chunk per turn until Finish parses the buffer. LoadAsset finds an entry, decodes it
 * and remembers the result only weakly, so callers decide how long an object lives. A parsed file_
 * marks a bundle as open, and the shared counter follows that state.
 */
#include "engine/assets/AssetBundle.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/base/BoundedFile.h"
#include "engine/base/MainThread.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

std::atomic<size_t>& OpenCounter() {
  static std::atomic<size_t> count{0};
  return count;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  return ReadBoundedFile(path, FileCaps::kBundle, out, error);
}

}  // namespace

float BundleOpenRequest::Progress() const {
  if (done_) return 1.0f;
  // Also avoids dividing by zero when the file is empty.
  if (total_ == 0) return 0.0f;
  // Reading is most of the work; parsing is the last step.
  return 0.95f * static_cast<float>(bytes_.size()) / static_cast<float>(total_);
}

void BundleOpenRequest::Advance(const std::shared_ptr<BundleOpenRequest>& self) {
  if (done_) return;  // completed early by a synchronous load
  if (!ReadChunk(false)) {
    // The posted call holds a shared pointer, so the open carries on even if the caller has
    // dropped the request.
    MainThread::Post([self] { self->Advance(self); });
    return;
  }
  Finish();
}

void BundleOpenRequest::Complete() {
  if (done_) return;
  // After a failed read ReadChunk also returns true, but done_ is set by then, so Finish returns
  // at once and the error stays.
  if (ReadChunk(true)) Finish();
}

bool BundleOpenRequest::ReadChunk(bool all) {
  auto* in = static_cast<std::ifstream*>(stream_.get());
  while (!done_ && in && bytes_.size() < total_) {
    // A 2.5 MiB file is read as 1, 1 and 0.5 MiB.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(AssetBundle::kAsyncChunk, total_ - bytes_.size()));
    const size_t at = bytes_.size();
    bytes_.resize(at + want);
    // A short read sets the stream's fail state, so a file that shrank after its size was taken
    // ends in an error, not in a buffer with a zero-filled tail.
    if (!in->read(reinterpret_cast<char*>(bytes_.data() + at), static_cast<std::streamsize>(want))) {
      error_ = "cannot read " + path_;
      bytes_.clear();
      stream_.reset();
      done_ = true;
      return true;
    }
    if (!all) break;
  }
  return done_ || bytes_.size() >= total_;
}

void BundleOpenRequest::Finish() {
  if (done_) return;
  stream_.reset();
  auto file = BundleFile::Parse(std::move(bytes_), offset_, &error_);
  bytes_ = {};
  if (file) {
    // The constructor is private, so make_shared could not call it.
    bundle_ = std::shared_ptr<AssetBundle>(new AssetBundle());
    bundle_->name_ = FileNameOf(path_);
    bundle_->file_ = std::move(file);
    ++OpenCounter();
  }
  // Set last, so whoever sees the request done finds the bundle or the error in place.
  done_ = true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return nullptr;
  return LoadFromMemory(std::move(bytes), offset, FileNameOf(path), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset,
                                                         std::string name, std::string* error) {
  auto file = BundleFile::Parse(std::move(bytes), offset, error);
  if (!file) return nullptr;
  auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
  bundle->name_ = std::move(name);
  bundle->file_ = std::move(file);
  ++OpenCounter();
  return bundle;
}

std::shared_ptr<BundleOpenRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset,
                                                                  std::string* error) {
  // Checked before opening: a folder would report an absurd size, a FIFO would block.
  uint64_t size = 0;
  if (!CheckBoundedFile(path, FileCaps::kBundle, size, error)) return nullptr;
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  auto request = std::make_shared<BundleOpenRequest>();
  request->path_ = path;
  request->offset_ = offset;
  request->total_ = static_cast<uint64_t>(size);
  request->stream_ = in;
  // Nothing is read here; the first chunk waits for the main thread to run this.
  MainThread::Post([request] { request->Advance(request); });
  return request;
}

std::vector<BundleEntry> AssetBundle::Entries() const { return file_ ? file_->Entries() : std::vector<BundleEntry>{}; }

bool AssetBundle::Contains(const std::string& name, AssetKind kind) const {
  return file_ && file_->Find(name, kind) != nullptr;
}

std::shared_ptr<AssetObject> AssetBundle::LoadAsset(const std::string& name, AssetKind kind, std::string* error) {
  if (!file_) {
    if (error) *error = "bundle " + name_ + " is unloaded";
    return nullptr;
  }
  const BundleEntry* entry = file_->Find(name, kind);
  if (!entry) {
    if (error) *error = "bundle " + name_ + " has no " + std::string(AssetKindName(kind)) + " '" + name + "'";
    return nullptr;
  }
  // The key uses the entry's own kind, so asking for Any and asking for Texture reach the same
  // cached object.
  auto key = std::make_pair(entry->name, entry->kind);
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    // An object that has expired or been released is decoded afresh.
    if (auto live = it->second.lock(); live && !live->IsReleased()) return live;
  }
  // An atlas's page is the texture of that name in this bundle (its folder's).
  AssetObject::PageLoader pages = [this](const std::string& page) -> std::shared_ptr<Texture> {
    auto object = LoadAsset(page, AssetKind::Texture);
    return object ? object->As<Texture>() : nullptr;
  };
  auto object = AssetObject::Decode(entry->name, entry->kind, file_->EntryData(*entry),
                                    static_cast<size_t>(entry->size), error,
                                    entry->kind == AssetKind::SpriteAtlas ? pages : AssetObject::PageLoader{});
  // Failures are not remembered; the next call decodes again.
  if (object) loaded_[key] = object;
  return object;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(const std::string& name, AssetKind kind) {
  auto request = std::make_shared<AssetLoadRequest>();
  // A weak pointer, so a waiting load does not keep the bundle alive; if it is gone by then, the
  // request ends with an error.
  std::weak_ptr<AssetBundle> weak = weak_from_this();
  MainThread::Post([request, weak, name, kind] {
    if (auto bundle = weak.lock()) {
      request->asset_ = bundle->LoadAsset(name, kind, &request->error_);
    } else {
      request->error_ = "bundle is gone";
    }
    request->done_ = true;
  });
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // A second Unload does nothing, which keeps the counter from dropping twice.
  if (!file_) return;
  if (unloadAllLoadedObjects) {
    for (auto& [key, weak] : loaded_) {
      if (auto live = weak.lock()) live->Release();
    }
  }
  // Without the release, objects still held stay usable and are just no longer tracked.
  loaded_.clear();
  file_.reset();
  --OpenCounter();
}

AssetBundle::~AssetBundle() {
  // Counts down only if Unload has not already done so. Objects handed out are not released here.
  if (file_) --OpenCounter();
}

size_t AssetBundle::OpenCount() { return OpenCounter().load(); }

}  // namespace eng
