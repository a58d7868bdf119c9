/*
 * Finds the picture for a web address and hands it to a callback, at once when a source on the
 * device has it, else through a download step. Store puts textures from every route into one
 * memory map, which is also what waiting steps poll each frame. A second map marks addresses being
 * fetched so that callers share a download, and a third counts give-ups so that waits on a dead
 * address end. A finished download is also saved to disk under its AddressHash, where later runs
 * look before going to the network.
 */
#include "core/image/AsyncImageDownload.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "core/util/FileUtil.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/ComponentRegistry.h"

PIXOLET_REGISTER_COMPONENT(AsyncImageDownload, "AsyncImageDownload");

namespace fs = std::filesystem;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AsyncImageDownload");
  return log;
}

// UTF-8 to UTF-16 code units; a malformed byte becomes U+FFFD, as a UTF-16 text would hold it.
std::vector<uint16_t> Utf16Units(std::string_view text) {
  std::vector<uint16_t> out;
  out.reserve(text.size());
  size_t i = 0;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  while (i < text.size()) {
    uint8_t b = byte(i);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else {
      // The lead byte gives the sequence length, 0 for a stray continuation byte or an impossible
      // lead. The length check comes before the loop reads ahead, so a sequence cut off at the end
      // of the text is not read past it.
      size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
      bool ok = need != 0 && i + need <= text.size();
      uint32_t v = need == 2 ? (b & 0x1F) : need == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; ok && k < need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) ok = false;
        v = (v << 6) | (byte(i + k) & 0x3F);
      }
      // The smallest code point each length may carry, indexed by length, which rejects overlong
      // forms. C0 80 gives v = 0, below 0x80, so len stays 1 and the two bytes become two U+FFFD
      // units.
      static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        len = need;
      }
    }
    if (cp >= 0x10000) {
      // Beyond 16 bits a code point becomes a surrogate pair: U+1F600 leaves 0xF600, which gives
      // D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace

// Units at even positions feed h1 and those at odd positions h2, with unsigned wrap at 32 bits;
// for "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381. The result names files already on
// disk, so a change to the seeds, the order or the multipliers would leave them unfound.
uint32_t AsyncImageDownload::AddressHash(std::string_view url) {
  const std::vector<uint16_t> units = Utf16Units(url);
  uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < units.size(); i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 == units.size()) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return h1 + h2 * 1566083941u;
}

std::string AsyncImageDownload::CacheFolder() { return Env::StorePath() + "ImageCache/"; }

std::string AsyncImageDownload::CacheFileOf(const std::string& url) {
  return CacheFolder() + std::to_string(AddressHash(url));
}

// A second call keeps a placeholder that is already set but empties the three maps, so textures
// must then be read or fetched again.
bool AsyncImageDownload::Init() {
  std::error_code ec;
  fs::create_directories(CacheFolder(), ec);
  if (ec) Log()->error("cannot create the image cache folder {}: {}", CacheFolder(), ec.message());
  if (!placeholder) {
    auto texture = eng::BuiltinResources::Load<eng::Texture>("placeholder");
    if (!texture) {
      // A plain grey square keeps cells drawable when the app lacks its placeholder.
      Log()->warn("built-in placeholder missing; using a plain one");
      texture = eng::Texture::Create(4, 4);
      texture->Fill({200, 200, 200, 255});
    }
    placeholder = eng::Sprite::Create(texture);
  }
  texturessCacheDictionary.clear();
  isDownloadingDictionary.clear();
  giveUpCount.clear();
  initialised = true;
  return true;
}

void AsyncImageDownload::Configure(eng::Texture& texture) {
  texture.SetFilter(eng::FilterMode::Point);
  texture.SetWrap(eng::WrapMode::Clamp);
}

void AsyncImageDownload::Store(const std::string& url, std::shared_ptr<eng::Texture> texture) {
  Configure(*texture);
  texturessCacheDictionary[url] = std::move(texture);
}

std::shared_ptr<eng::Texture> AsyncImageDownload::LoadBundled(const std::string& localPath) const {
  if (localPath.empty() || !Assets::ContainsAsset(Global::ASSET_BASE_PATH + localPath)) return nullptr;
  auto texture = ResourcesManager::Load<eng::Texture>(localPath);
  if (!texture) Log()->error("bundled image {} is not a texture", localPath);
  return texture;
}

std::shared_ptr<eng::Texture> AsyncImageDownload::PlaceholderTexture() const {
  return placeholder ? placeholder->texture : nullptr;
}

bool AsyncImageDownload::IsDownloading(const std::string& url) const {
  auto it = isDownloadingDictionary.find(url);
  return it != isDownloadingDictionary.end() && it->second;
}

// Order: memory, bundled copy, placeholder first when asked, disk cache, download.
eng::StepHandle AsyncImageDownload::SetAsyncTexture(const std::optional<std::string>& urlOrNone,
                                                    const std::string& localPath, TextureCallback callback,
                                                    bool placeholderEnabled) {
  if (!urlOrNone) return {};
  const std::string& url = *urlOrNone;
  if (auto it = texturessCacheDictionary.find(url); it != texturessCacheDictionary.end()) {
    if (callback) callback(it->second);
    return {};
  }
  if (auto bundled = LoadBundled(localPath)) {
    Store(url, bundled);
    if (callback) callback(bundled);
    return {};
  }
  if (callback && placeholderEnabled) callback(PlaceholderTexture());
  // A cache file that cannot be used makes ReadLocalImage return false, and control falls through
  // to the download.
  if (fs::exists(CacheFileOf(url)) && ReadLocalImage(url, callback)) return {};
  // The download gets no callback because the wait below delivers the texture; callers arriving
  // while it runs add a wait each, not another request.
  if (!IsDownloading(url)) StartStep(DownloadImage(url, nullptr));
  return StartStep(WaitForDownloadFinish(url, std::move(callback)));
}

void AsyncImageDownload::PreloadTexture(const std::string& url, const std::string& localPath) {
  if (texturessCacheDictionary.count(url)) return;
  auto announce = [url](std::shared_ptr<eng::Texture>) {
    eng::MessageBus::Get().Send<std::string>(EventsDefine::FinishPreloadImage, url);
  };
  if (auto bundled = LoadBundled(localPath)) {
    Store(url, bundled);
    announce(bundled);
    return;
  }
  if (fs::exists(CacheFileOf(url)) && ReadLocalImage(url, announce)) return;
  if (!IsDownloading(url)) StartStep(DownloadImage(url, announce));
}

std::shared_ptr<eng::Texture> AsyncImageDownload::TryGetTexture2D(const std::string& url) const {
  auto it = texturessCacheDictionary.find(url);
  return it == texturessCacheDictionary.end() ? nullptr : it->second;
}

std::shared_ptr<eng::Sprite> AsyncImageDownload::TryGetSprite(const std::string& url) const {
  auto texture = TryGetTexture2D(url);
  return texture ? eng::Sprite::Create(texture, {-1, -1, -1, -1}, 0.5f, 0.5f) : nullptr;
}

bool AsyncImageDownload::ReadLocalImage(const std::string& url, const TextureCallback& callback) {
  const std::string path = CacheFileOf(url);
  auto bytes = FileUtil::ReadFileWithByte(path, eng::FileCaps::kPicture);
  if (!bytes) {
    Log()->error("ReadLocalImage: no readable cache file for {} ({})", url, path);
    return false;
  }
  std::error_code ec;
  if (bytes->empty()) {
    Log()->warn("ReadLocalImage: empty cache file for {}; it will be fetched again", url);
    fs::remove(path, ec);
    return false;
  }
  std::string error;
  auto texture = eng::PngCodec::DecodeTexture(*bytes, &error);
  if (!texture) {
    Log()->error("ReadLocalImage: cache file for {} does not decode ({}); it will be fetched again", url, error);
    fs::remove(path, ec);
    return false;
  }
  Store(url, texture);
  if (callback) callback(texture);
  return true;
}

bool AsyncImageDownload::SaveLocalImage(const std::string& url, const eng::Texture& texture) {
  std::vector<uint8_t> png;
  std::string error;
  if (!eng::PngCodec::EncodeTexture(texture, png, &error)) {
    Log()->error("SaveLocalImage: cannot encode the image of {}: {}", url, error);
    return false;
  }
  FileUtil::CreateFolderForFile(CacheFileOf(url));
  if (!FileUtil::CoverFileBytes(CacheFileOf(url), png)) {
    Log()->error("SaveLocalImage: cannot write the cache file of {}", url);
    return false;
  }
  return true;
}

eng::Step AsyncImageDownload::WaitForDownloadFinish(std::string url, TextureCallback callback) {
  // Give-ups from before this wait do not count: if the address has already been given up once,
  // the snapshot is 1 and only a change from it ends the wait without a texture.
  const int gaveUpBefore = giveUpCount[url];
  while (true) {
    if (auto it = texturessCacheDictionary.find(url); it != texturessCacheDictionary.end()) {
      if (callback) callback(it->second);
      co_return;
    }
    // The downloads of this address gave up: nothing more will arrive for this wait.
    if (giveUpCount[url] != gaveUpBefore) co_return;
    co_await eng::NextFrame();
  }
}

eng::Step AsyncImageDownload::DownloadImage(std::string url, TextureCallback callback, int attempt) {
  Log()->warn("downloading new image:{}", url);
  isDownloadingDictionary[url] = true;
  auto request = eng::WebRequest::Get(url, requestTimeoutSeconds, eng::DownloadCaps::kImage);
  co_await eng::WaitFor(request);

  std::string error = request->HasError() ? request->Error() : std::string();
  std::shared_ptr<eng::Texture> texture;
  if (error.empty()) {
    // A request can succeed and still carry something other than a picture, such as an error page,
    // so a failed decode takes the same retry path as a network error.
    texture = eng::PngCodec::DecodeTexture(request->Bytes().data(), request->Bytes().size(), &error);
    if (!texture && error.empty()) error = "not a picture";
  }
  if (!texture) {
    Log()->error("DownloadImage error {} url:{}", error, url);
    // With kMaxTries at 8, the eighth failure ends here, after seven waits of 15 s. The mark is
    // cleared, so a later request begins again at attempt 1, and the raised count lets the waits
    // end.
    if (attempt >= kMaxTries) {
      isDownloadingDictionary.erase(url);
      ++giveUpCount[url];
      Log()->error("DownloadImage gave up after {} tries url:{}", attempt, url);
      co_return;
    }
    // The address stays marked while the retry waits, so callers in between share it.
    co_await eng::WaitSeconds(kRetrySeconds);
    StartStep(DownloadImage(url, std::move(callback), attempt + 1));
    co_return;
  }

  // No wait stands between storing and unmarking, so other main-thread code sees the address
  // either marked or already in memory and does not start a second download.
  Store(url, texture);
  isDownloadingDictionary.erase(url);
  // The pause of a frame gives waiting steps a chance to deliver the texture before the PNG
  // encoding and disk write take main-thread time.
  co_await eng::NextFrame();
  SaveLocalImage(url, *texture);
  co_await eng::NextFrame();
  // Runs after the save attempt whether or not it succeeded, since the texture is in memory either
  // way.
  if (callback) callback(texture);
}
