/*
 * Converts between PNG bytes in memory and 8-bit RGBA pixels through libpng's simplified
 * interface. Reading is split in two: one step checks the signature, opens the header and bounds
 * the size, and a second fills a buffer that the caller has allocated from those dimensions. Both
 * encoders meet in one routine that measures first and writes second. Plain images and textures
 * differ in row direction, which is chosen by the sign of the stride.
 */
#include "engine/assets/PngCodec.h"

#include <png.h>

#include <cstring>

namespace eng {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The simplified libpng interface keeps its own error state (no setjmp here);
// png_image_free is safe after any failure.
struct ImageGuard {
  png_image image;
  ImageGuard() {
    // libpng expects a zeroed structure with its version set before the first call; the zeros also
    // let the destructor run on an image that was never opened.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
  }
  ~ImageGuard() { png_image_free(&image); }
};

// Opens the header; false with a reason when it is not a PNG we accept.
bool Begin(ImageGuard& guard, const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0) {
    SetError(error, "png: no data");
    return false;
  }
  if (!PngCodec::LooksLikePng(data, size)) {
    SetError(error, "png: not a PNG file");
    return false;
  }
  if (!png_image_begin_read_from_memory(&guard.image, data, size)) {
    SetError(error, std::string("png: ") + guard.image.message);
    return false;
  }
  const auto w = guard.image.width;
  const auto h = guard.image.height;
  // This limit applies before any pixel buffer exists, so a small file claiming huge sides costs
  // no pixel memory; the largest accepted image needs 4096 * 4096 * 4 = 67,108,864 bytes.
  if (w == 0 || h == 0 || w > static_cast<png_uint_32>(PngCodec::kMaxSide) ||
      h > static_cast<png_uint_32>(PngCodec::kMaxSide)) {
    SetError(error, "png: " + std::to_string(w) + "x" + std::to_string(h) + " is over the limit of " +
                        std::to_string(PngCodec::kMaxSide) + " pixels a side");
    return false;
  }
  return true;
}

bool Finish(ImageGuard& guard, uint8_t* pixels, bool bottomUp, std::string* error) {
  // The format has to be set before the stride is computed, since the macro derives the channel
  // count from it: 100 pixels of RGBA give a stride of 400. pixels must hold height times that
  // many bytes.
  guard.image.format = PNG_FORMAT_RGBA;
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
  // A negative stride makes libpng store the rows bottom-up.
  if (!png_image_finish_read(&guard.image, nullptr, pixels, bottomUp ? -stride : stride, nullptr)) {
    SetError(error, std::string("png: ") + guard.image.message);
    return false;
  }
  return true;
}

bool EncodeRows(int width, int height, const uint8_t* pixels, bool bottomUp, std::vector<uint8_t>& out,
                std::string* error) {
  if (width <= 0 || height <= 0 || width > PngCodec::kMaxSide || height > PngCodec::kMaxSide || !pixels) {
    SetError(error, "png: cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " image");
    return false;
  }
  ImageGuard guard;
  guard.image.width = static_cast<png_uint_32>(width);
  guard.image.height = static_cast<png_uint_32>(height);
  guard.image.format = PNG_FORMAT_RGBA;
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
  const png_int_32 rowStride = bottomUp ? -stride : stride;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only works out how many bytes the PNG needs.
  if (!png_image_write_to_memory(&guard.image, nullptr, &size, 0, pixels, rowStride, nullptr)) {
    SetError(error, std::string("png: ") + guard.image.message);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&guard.image, out.data(), &size, 0, pixels, rowStride, nullptr)) {
    SetError(error, std::string("png: ") + guard.image.message);
    out.clear();
    return false;
  }
  // The second call reports the bytes really written, so the vector is cut to that length.
  out.resize(size);
  return true;
}

}  // namespace

bool PngCodec::LooksLikePng(const uint8_t* data, size_t size) {
  return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool PngCodec::ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error) {
  ImageGuard guard;
  // Stopping after the header leaves libpng's read state open, and the guard's destructor releases
  // it.
  if (!Begin(guard, data, size, error)) return false;
  width = static_cast<int>(guard.image.width);
  height = static_cast<int>(guard.image.height);
  return true;
}

bool PngCodec::Decode(const uint8_t* data, size_t size, RgbaImage& out, std::string* error) {
  ImageGuard guard;
  if (!Begin(guard, data, size, error)) return false;
  // Decoding goes into a local image, so out keeps its old content on failure.
  RgbaImage image;
  image.width = static_cast<int>(guard.image.width);
  image.height = static_cast<int>(guard.image.height);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  if (!Finish(guard, image.rgba.data(), false, error)) return false;
  out = std::move(image);
  return true;
}

std::shared_ptr<Texture> PngCodec::DecodeTexture(const uint8_t* data, size_t size, std::string* error) {
  ImageGuard guard;
  if (!Begin(guard, data, size, error)) return nullptr;
  const int w = static_cast<int>(guard.image.width);
  const int h = static_cast<int>(guard.image.height);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  if (!Finish(guard, pixels.data(), true, error)) return nullptr;
  auto texture = Texture::Create(w, h);
  texture->SetPixels(pixels.data(), pixels.size());
  return texture;
}

bool PngCodec::Encode(const RgbaImage& image, std::vector<uint8_t>& out, std::string* error) {
  // A 2x3 image must bring 24 bytes. Negative sides count as zero here, so such an image with no
  // pixels gets past this test and is refused by EncodeRows.
  if (image.rgba.size() != static_cast<size_t>(image.width < 0 ? 0 : image.width) *
                               static_cast<size_t>(image.height < 0 ? 0 : image.height) * 4) {
    SetError(error, "png: pixel data does not match the image size");
    return false;
  }
  return EncodeRows(image.width, image.height, image.rgba.data(), false, out, error);
}

bool PngCodec::EncodeTexture(const Texture& texture, std::vector<uint8_t>& out, std::string* error) {
  return EncodeRows(texture.Width(), texture.Height(), texture.Data(), true, out, error);
}

}  // namespace eng
