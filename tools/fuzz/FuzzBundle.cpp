// Bundle files as they lie in the store: the container is read and every entry
// decoded. The input is tried as given and once more with its checksums put
// right, so that mutations reach the index and the entries behind the CRCs.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/base/Log.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

constexpr uint64_t kOffset = 8;  // bundle files are opened 8 bytes in

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> WithGoodCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> b(data, data + size);
  const size_t header = kOffset, payload = kOffset + eng::BundleFile::kHeaderSize;
  if (b.size() < payload) return b;
  Put32(b, header + 32, static_cast<uint32_t>(crc32(0, b.data() + payload, static_cast<uInt>(b.size() - payload))));
  Put32(b, header + 36, static_cast<uint32_t>(crc32(0, b.data() + header, eng::BundleFile::kHeaderSize - 4)));
  return b;
}

void OpenAndDecode(std::vector<uint8_t> bytes) {
  std::string error;
  auto bundle = eng::AssetBundle::LoadFromMemory(std::move(bytes), kOffset, "fuzz.bundle", &error);
  if (!bundle) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  for (const auto& entry : bundle->Entries()) {
    FUZZ_CHECK(!entry.name.empty());
    auto object = bundle->LoadAsset(entry.name, entry.kind, &error);
    if (object) FUZZ_CHECK(bundle->LoadAsset(entry.name, entry.kind) == object);
  }
  bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  OpenAndDecode(std::vector<uint8_t>(data, data + size));
  OpenAndDecode(WithGoodCrcs(data, size));
  return 0;
}
