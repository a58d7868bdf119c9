/*
 * Writes and reads a container that packs named, typed byte blocks into one file. The writer
 * collects items, lays out index and data in the order they were added, and fills in the two
 * checksums last. The reader works from the outside in: signature, header checksum, version,
 * lengths, payload checksum, then the index entries, so later stages rely on values already
 * checked. A parsed bundle keeps the whole file buffer and its entries refer to it by offset, so
 * their data pointers live only as long as the bundle.
 */
#include "engine/assets/BundleFile.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <utility>

namespace eng {

namespace {

uint32_t Crc(const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // crc32 takes a uInt length; feed large blocks in pieces.
  while (size > 0) {
    // The cap of 1 GiB keeps the cast to uInt from losing high bits of a larger size_t.
    const uInt piece = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = crc32(crc, data, piece);
    data += piece;
    size -= piece;
  }
  return static_cast<uint32_t>(crc);
}

// Bounds-checked little-endian reader.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Ok() const { return ok_; }
  size_t Pos() const { return pos_; }
  template <class T>
  T Read() {
    T value = 0;
    // Failure sticks: after one short read everything later returns zero or an empty string, so a
    // caller can read several fields and test Ok() once. pos_ never passes size_, so the
    // subtraction cannot wrap.
    if (!ok_ || size_ - pos_ < sizeof(T)) {
      ok_ = false;
      return 0;
    }
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(data_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    return value;
  }
  std::string ReadString(size_t length) {
    if (!ok_ || size_ - pos_ < length) {
      ok_ = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

template <class T>
void Put(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

template <class T>
void PutAt(std::vector<uint8_t>& out, size_t at, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::shared_ptr<BundleFile> BundleFile::Parse(std::vector<uint8_t> fileBytes, uint64_t offset, std::string* error) {
  if (offset > fileBytes.size() || fileBytes.size() - offset < kHeaderSize) {
    Fail(error, "bundle is shorter than its header (" + std::to_string(fileBytes.size()) + " bytes)");
    return nullptr;
  }
  const uint8_t* base = fileBytes.data() + offset;
  const size_t available = fileBytes.size() - offset;
  if (std::memcmp(base, kMagic, 8) != 0) {
    Fail(error, "not a bundle (bad signature)");
    return nullptr;
  }
  Reader header(base + 8, kHeaderSize - 8);
  const auto version = header.Read<uint32_t>();
  const auto count = header.Read<uint32_t>();
  const auto indexBytes = header.Read<uint64_t>();
  const auto dataBytes = header.Read<uint64_t>();
  const auto payloadCrc = header.Read<uint32_t>();
  const auto headerCrc = header.Read<uint32_t>();
  // The checksum spans the signature and every header field but itself, so the version and the
  // lengths are used only after it matches.
  if (headerCrc != Crc(base, kHeaderSize - 4)) {
    Fail(error, "bundle header is damaged");
    return nullptr;
  }
  if (version != kFormatVersion) {
    Fail(error, "bundle format " + std::to_string(version) + " is not supported");
    return nullptr;
  }
  const uint64_t body = available - kHeaderSize;
  // Both lengths must fill the body exactly: with 100 bytes available the body is 60, and an index
  // of 20 then demands 40 bytes of data. Comparing by subtraction avoids the overflow that adding
  // two 64-bit lengths from the file could cause.
  if (indexBytes > body || dataBytes != body - indexBytes) {
    Fail(error, "bundle is truncated or has trailing bytes (expected " +
                    std::to_string(kHeaderSize + indexBytes + dataBytes) + ", found " + std::to_string(available) +
                    ")");
    return nullptr;
  }
  if (payloadCrc != Crc(base + kHeaderSize, static_cast<size_t>(body))) {
    Fail(error, "bundle data is damaged (checksum mismatch)");
    return nullptr;
  }

  auto file = std::shared_ptr<BundleFile>(new BundleFile());
  Reader index(base + kHeaderSize, static_cast<size_t>(indexBytes));
  std::set<std::pair<std::string, AssetKind>> seen;
  // No space is reserved from count, so an inflated value merely runs the index dry and is refused
  // at the first entry that does not fit.
  for (uint32_t i = 0; i < count; ++i) {
    BundleEntry entry;
    const auto kind = index.Read<uint8_t>();
    const auto nameLength = index.Read<uint16_t>();
    entry.name = index.ReadString(nameLength);
    entry.offset = index.Read<uint64_t>();
    entry.size = index.Read<uint64_t>();
    if (!index.Ok()) {
      Fail(error, "bundle index is cut short at entry " + std::to_string(i));
      return nullptr;
    }
    // An empty entry may sit exactly at the end of the data. The offset test comes first so that
    // dataBytes - entry.offset cannot wrap.
    if (!IsValidAssetKind(kind) || entry.name.empty() || entry.offset > dataBytes ||
        entry.size > dataBytes - entry.offset) {
      Fail(error, "bundle index entry " + std::to_string(i) + " is invalid");
      return nullptr;
    }
    entry.kind = static_cast<AssetKind>(kind);
    // Name and kind form the key together, so a texture and a text may share a name.
    if (!seen.insert({entry.name, entry.kind}).second) {
      Fail(error, "bundle holds '" + entry.name + "' twice");
      return nullptr;
    }
    file->entries_.push_back(std::move(entry));
  }
  if (index.Pos() != indexBytes) {
    Fail(error, "bundle index has unread bytes");
    return nullptr;
  }
  file->dataStart_ = static_cast<size_t>(offset + kHeaderSize + indexBytes);
  file->bytes_ = std::move(fileBytes);
  return file;
}

const BundleEntry* BundleFile::Find(const std::string& name, AssetKind kind) const {
  for (const auto& e : entries_) {
    if (e.name == name && (kind == AssetKind::Any || e.kind == kind)) return &e;
  }
  return nullptr;
}

void BundleWriter::Add(std::string name, AssetKind kind, std::vector<uint8_t> bytes) {
  items_.push_back({std::move(name), kind, std::move(bytes)});
}

std::vector<uint8_t> BundleWriter::Build() const {
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
  for (const auto& item : items_) {
    Put<uint8_t>(index, static_cast<uint8_t>(item.kind));
    const auto nameLength = std::min(item.name.size(), BundleFile::kMaxNameLength);
    Put<uint16_t>(index, static_cast<uint16_t>(nameLength));
    index.insert(index.end(), item.name.begin(), item.name.begin() + static_cast<long>(nameLength));
    // The offset is the data length before this item is appended: items of 10 and 5 bytes get
    // offsets 0 and 10.
    Put<uint64_t>(index, data.size());
    Put<uint64_t>(index, item.bytes.size());
    data.insert(data.end(), item.bytes.begin(), item.bytes.end());
  }
  std::vector<uint8_t> out(kLeadBytes, kLeadBytes + 8);
  const size_t headerAt = out.size();
  out.insert(out.end(), BundleFile::kMagic, BundleFile::kMagic + 8);
  Put<uint32_t>(out, BundleFile::kFormatVersion);
  Put<uint32_t>(out, static_cast<uint32_t>(items_.size()));
  Put<uint64_t>(out, index.size());
  Put<uint64_t>(out, data.size());
  Put<uint32_t>(out, 0);  // payload CRC, below
  Put<uint32_t>(out, 0);  // header CRC, below
  out.insert(out.end(), index.begin(), index.end());
  out.insert(out.end(), data.begin(), data.end());
  const size_t payloadAt = headerAt + BundleFile::kHeaderSize;
  // The payload checksum goes in first because the header checksum covers it. Offset 32 follows
  // from 8 signature bytes, two u32 and two u64 fields; 36 is the next u32.
  PutAt<uint32_t>(out, headerAt + 32, Crc(out.data() + payloadAt, out.size() - payloadAt));
  PutAt<uint32_t>(out, headerAt + 36, Crc(out.data() + headerAt, BundleFile::kHeaderSize - 4));
  return out;
}

bool BundleWriter::WriteFile(const std::string& path, std::string* error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The bytes go to a neighbouring temporary file that is then renamed onto the target, so a
  // failed open or write leaves an existing target alone. The inner scope closes the stream before
  // the rename.
  const fs::path temp = target.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot write " + temp.string());
    const auto bytes = Build();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Fail(error, "cannot write " + temp.string());
  }
  fs::rename(temp, target, ec);
  if (ec) return Fail(error, "cannot replace " + target.string() + ": " + ec.message());
  return true;
}

}  // namespace eng
