#pragma once
// Our bundle container. A bundle file is
//   [lead bytes, skipped: the build writes 8, the game opens at that offset]
//   header (40 bytes, little-endian):
//     "PXBUNDLE", u32 format version (1), u32 entry count, u64 index bytes,
//     u64 data bytes, u32 CRC-32 of index and data, u32 CRC-32 of the header's
//     first 36 bytes
//   index: per entry u8 kind, u16 name length, name (UTF-8), u64 offset into the
//     data, u64 size
//   data
// Every size and offset is checked and the whole payload is CRC-checked when
// the bundle is parsed, so a short, truncated or damaged file is refused as a
// whole instead of failing later on one entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace eng {

struct BundleEntry {
  std::string name;
  AssetKind kind = AssetKind::Any;
  uint64_t offset = 0;  // into the data block
  uint64_t size = 0;
};

class BundleFile {
 public:
  static constexpr char kMagic[9] = "PXBUNDLE";
  static constexpr uint32_t kFormatVersion = 1;
  static constexpr size_t kHeaderSize = 40;
  static constexpr size_t kMaxNameLength = 1024;

  // Takes the bytes of a whole file and reads the bundle starting at offset.
  static std::shared_ptr<BundleFile> Parse(std::vector<uint8_t> fileBytes, uint64_t offset, std::string* error);

  const std::vector<BundleEntry>& Entries() const { return entries_; }
  // First entry of that name and kind (Any: of any kind); null when absent.
  const BundleEntry* Find(const std::string& name, AssetKind kind) const;
  const uint8_t* EntryData(const BundleEntry& entry) const { return bytes_.data() + dataStart_ + entry.offset; }

 private:
  std::vector<uint8_t> bytes_;
  size_t dataStart_ = 0;
  std::vector<BundleEntry> entries_;
};

// Builds a bundle file (used by the packer and by tests).
class BundleWriter {
 public:
  void Add(std::string name, AssetKind kind, std::vector<uint8_t> bytes);
  void Add(std::string name, AssetKind kind, const std::string& text) {
    Add(std::move(name), kind, std::vector<uint8_t>(text.begin(), text.end()));
  }
  size_t Count() const { return items_.size(); }
  // The whole file: the 8 lead bytes, then the bundle.
  std::vector<uint8_t> Build() const;
  bool WriteFile(const std::string& path, std::string* error = nullptr) const;

  static constexpr char kLeadBytes[9] = "PXOLET\x01\x00";

 private:
  struct Item {
    std::string name;
    AssetKind kind;
    std::vector<uint8_t> bytes;
  };
  std::vector<Item> items_;
};

}  // namespace eng
