#pragma once
// Reads a whole file that must be a regular file no larger than a cap. Files
// named by the player or found in the data folder may be a folder, a FIFO, a
// device or a huge sparse file: each is refused before a byte is read, with a
// reason a person can act on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Caps by kind of file.
struct FileCaps {
  static constexpr uint64_t kPicture = 64ull << 20;    // PNG or SVG picture
  static constexpr uint64_t kDocument = 4ull << 20;    // JSON and text documents
  static constexpr uint64_t kBundle = 256ull << 20;    // bundle and content pack files
};

// False with the reason in error when path is not a regular file of at most
// maxBytes, or cannot be read whole. Never blocks on a FIFO.
bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string* error);
bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::string& out, std::string* error);

// The size of a regular file of at most maxBytes; false with the reason otherwise.
bool CheckBoundedFile(const std::string& path, uint64_t maxBytes, uint64_t& size, std::string* error);

}  // namespace eng
