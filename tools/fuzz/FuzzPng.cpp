// PNG pictures through our codec (downloads, bundles and the disk cache feed it).
// The input is decoded as given and once more with every chunk's CRC put right,
// so that mutations reach past libpng's checksum test. A picture that decodes
// must encode and decode back to the same pixels.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

uint32_t Read32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The same bytes with the CRC of every whole chunk recomputed.
std::vector<uint8_t> WithGoodCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(data, data + size);
  size_t at = 8;
  while (at + 12 <= out.size()) {
    const uint64_t length = Read32(&out[at]);
    if (length > out.size() - at - 12) break;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &out[at + 4], static_cast<uInt>(length + 4)));
    const size_t crcAt = at + 8 + static_cast<size_t>(length);
    for (int i = 0; i < 4; ++i) out[crcAt + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at = crcAt + 4;
  }
  return out;
}

void DecodeAll(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  const bool sized = eng::PngCodec::ReadSize(data, size, w, h);
  eng::RgbaImage image;
  std::string error;
  if (!eng::PngCodec::Decode(data, size, image, &error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(sized && w == image.width && h == image.height);
  FUZZ_CHECK(image.width > 0 && image.height > 0 && image.width <= eng::PngCodec::kMaxSide &&
             image.height <= eng::PngCodec::kMaxSide);
  FUZZ_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
  auto texture = eng::PngCodec::DecodeTexture(data, size, &error);
  FUZZ_CHECK(texture && texture->Width() == image.width && texture->Height() == image.height);
  std::vector<uint8_t> encoded;
  FUZZ_CHECK(eng::PngCodec::Encode(image, encoded, &error));
  eng::RgbaImage again;
  FUZZ_CHECK(eng::PngCodec::Decode(encoded.data(), encoded.size(), again, &error));
  FUZZ_CHECK(again.width == image.width && again.height == image.height && again.rgba == image.rgba);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeAll(data, size);
  if (eng::PngCodec::LooksLikePng(data, size)) {
    const std::vector<uint8_t> fixed = WithGoodCrcs(data, size);
    DecodeAll(fixed.data(), fixed.size());
  }
  return 0;
}
