/*
 * Copies pixels out of the renderer, either into a texture handed to a callback or into a PNG
 * file. The screen path runs as a step that waits for the end of the frame, clips the rectangle
 * and flips the rows. The file path makes the target active, reads it back, forces it opaque,
 * encodes it and replaces the file, giving up with a log entry at the first failure.
 */
#include "core/widgets/CaptureManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CaptureManager");
  return log;
}

// Puts the previously active target back however the save ends.
class ActiveTargetGuard {
 public:
  // The initializer reads the old target before the body switches to the new one; holding it by
  // shared_ptr keeps it alive until it is put back.
  explicit ActiveTargetGuard(std::shared_ptr<eng::RenderTarget> target)
      : previous_(eng::RenderSystem::Get().ActiveTarget()) {
    eng::RenderSystem::Get().SetActiveTarget(std::move(target));
  }
  ~ActiveTargetGuard() { eng::RenderSystem::Get().SetActiveTarget(previous_); }
  // A copy would put the old target back a second time, at the wrong moment.
  ActiveTargetGuard(const ActiveTargetGuard&) = delete;
  ActiveTargetGuard& operator=(const ActiveTargetGuard&) = delete;

 private:
  std::shared_ptr<eng::RenderTarget> previous_;
};

// The temporary file sits beside the destination so that the rename stays within one directory,
// and a failed write leaves the old file as it was. Its name is fixed, so two saves to one path
// must not overlap.
bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes the buffered bytes, so a full disk may show up only here.
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

void CaptureManager::CaptureRect(PixelRect rect, CaptureCallback callback) {
  StartStep(Capture(rect, std::move(callback)));
}

// Both parameters are taken by value, so the coroutine owns them while it is suspended and the
// caller's copies may go.
eng::Step CaptureManager::Capture(PixelRect rect, CaptureCallback callback) {
  co_await eng::EndOfFrame();
  eng::RgbaImage frame;
  std::shared_ptr<eng::Texture> texture;
  if (eng::RenderSystem::Get().ReadLastFrame(frame)) {
    // Clips to the frame: x -10 with width 50 gives columns 0 to 39, so the texture is 40 wide,
    // not 50.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, frame.width), y1 = std::min(rect.y + rect.height, frame.height);
    if (x1 > x0 && y1 > y0) {
      texture = eng::Texture::Create(x1 - x0, y1 - y0);
      // y counts up from the bottom: in a frame 100 high, y 0 reads stored row 99.
      for (int y = y0; y < y1; ++y) {
        // The frame's rows run from the top; the texture's from the bottom.
        const uint8_t* row = &frame.rgba[(static_cast<size_t>(frame.height - 1 - y) * frame.width) * 4];
        for (int x = x0; x < x1; ++x) {
          const uint8_t* p = row + static_cast<size_t>(x) * 4;
          texture->SetPixel(x - x0, y - y0, eng::Color32{p[0], p[1], p[2], 255});
        }
      }
    }
  }
  if (!texture) Log()->info("capture of {},{} {}x{}: nothing to read", rect.x, rect.y, rect.width, rect.height);
  // Called on failure too, with a null texture, so the receiver must test it.
  if (callback) callback(std::move(texture));
}

bool CaptureManager::SaveRenderTextureToPNG(const std::shared_ptr<eng::RenderTarget>& renderTexture,
                                            const std::string& path) {
  if (!renderTexture) {
    Log()->error("SaveRenderTextureToPNG {}: no render target", path);
    return false;
  }
  // Must stay in scope over the read; its destructor covers each return below.
  ActiveTargetGuard active(renderTexture);
  eng::RgbaImage image;
  if (!eng::RenderSystem::Get().Backend().ReadPixels(renderTexture.get(), image.width, image.height, image.rgba)) {
    Log()->error("SaveRenderTextureToPNG {}: the target {} has no pixels to read", path, renderTexture->Name());
    return false;
  }
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // an RGB picture
  std::vector<uint8_t> png;
  std::string why;
  if (!eng::PngCodec::Encode(image, png, &why)) {
    Log()->error("SaveRenderTextureToPNG {}: {}", path, why);
    return false;
  }
  if (!WriteReplacing(path, png)) {
    Log()->error("SaveRenderTextureToPNG: {} cannot be written", path);
    return false;
  }
  return true;
}
