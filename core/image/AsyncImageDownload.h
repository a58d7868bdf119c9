#pragma once
// Images by web address: memory cache, bundled copy, disk cache of PNG files under
// the data folder's "ImageCache/", or a download. A failed download is tried again
// after 15 s of game time, at most kMaxTries times in all, so a dead address cannot
// keep the network busy for ever. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/singleton/Singleton.h"
#include "engine/render/Texture.h"
#include "engine/step/Step.h"

class AsyncImageDownload : public Singleton<AsyncImageDownload> {
 public:
  using TextureCallback = std::function<void(std::shared_ptr<eng::Texture>)>;

  static constexpr double kRetrySeconds = 15;
  static constexpr int kMaxTries = 8;

  static AsyncImageDownload& GetInstance() { return Instance(); }

  bool Init();

  // Delivers the texture of url (see the .cpp for the order of the sources). Returns
  // the handle of the wait when a download is involved, else an invalid handle.
  eng::StepHandle SetAsyncTexture(const std::optional<std::string>& url, const std::string& localPath,
                                  TextureCallback callback, bool placeholderEnabled);
  // Fills the memory cache for url, then sends "FinishPreloadImage"(url).
  void PreloadTexture(const std::string& url, const std::string& localPath);
  std::shared_ptr<eng::Texture> TryGetTexture2D(const std::string& url) const;
  std::shared_ptr<eng::Sprite> TryGetSprite(const std::string& url) const;
  // Reads the disk-cache file of url; false (and no callback) when there is none or
  // it cannot be used. An empty or undecodable file is deleted so it is fetched again.
  bool ReadLocalImage(const std::string& url, const TextureCallback& callback);
  // Writes the texture as PNG over the disk-cache file of url (also for capture keys).
  bool SaveLocalImage(const std::string& url, const eng::Texture& texture);

  eng::Step WaitForDownloadFinish(std::string url, TextureCallback callback);
  eng::Step DownloadImage(std::string url, TextureCallback callback, int attempt = 1);

  // The cache file name of an address: its 32-bit hash over UTF-16 code units, unsigned decimal.
  static uint32_t AddressHash(std::string_view url);
  static std::string CacheFolder();
  static std::string CacheFileOf(const std::string& url);

  std::shared_ptr<eng::Sprite> placeholder;
  // Seconds a download may take as a whole; the engine clock drives it.
  double requestTimeoutSeconds = 10;

  bool IsDownloading(const std::string& url) const;
  size_t CachedCount() const { return texturessCacheDictionary.size(); }

 protected:
  void OnSingletonCreated() override { Init(); }

 private:
  static void Configure(eng::Texture& texture);
  void Store(const std::string& url, std::shared_ptr<eng::Texture> texture);
  std::shared_ptr<eng::Texture> LoadBundled(const std::string& localPath) const;
  std::shared_ptr<eng::Texture> PlaceholderTexture() const;

  std::unordered_map<std::string, std::shared_ptr<eng::Texture>> texturessCacheDictionary;
  std::unordered_map<std::string, bool> isDownloadingDictionary;
  // Bumped each time the downloads of an address give up, so its waiters end too.
  std::unordered_map<std::string, int> giveUpCount;
  bool initialised = false;
};
