#pragma once
// PNG decode and encode (libpng). Pictures come from outside (downloads, bundles,
// the disk cache), so anything malformed, or larger than 4096 pixels a side, is
// refused with a message and never crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// Raw RGBA8 pixels, rows top first as in the file.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class PngCodec {
 public:
  static constexpr int kMaxSide = 4096;

  // error (when given) gets the reason on failure.
  static bool Decode(const uint8_t* data, size_t size, RgbaImage& out, std::string* error = nullptr);
  static bool Encode(const RgbaImage& image, std::vector<uint8_t>& out, std::string* error = nullptr);

  // Textures keep row 0 at the bottom; the file's top row becomes the top row.
  static std::shared_ptr<Texture> DecodeTexture(const uint8_t* data, size_t size, std::string* error = nullptr);
  static std::shared_ptr<Texture> DecodeTexture(const std::vector<uint8_t>& data, std::string* error = nullptr) {
    return DecodeTexture(data.data(), data.size(), error);
  }
  static bool EncodeTexture(const Texture& texture, std::vector<uint8_t>& out, std::string* error = nullptr);

  // Reads the file's width and height only.
  static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error = nullptr);
  static bool LooksLikePng(const uint8_t* data, size_t size);
};

}  // namespace eng
