#pragma once
// How many bytes a download of each kind may bring. A server that sends more is
// broken or hostile; the transfer is cut off and counts as a failed try.
#include <cstdint>

namespace eng {

struct DownloadCaps {
  static constexpr uint64_t kDocument = 4ull << 20;  // JSON documents, back-end replies
  static constexpr uint64_t kImage = 64ull << 20;    // pictures, previews, icons
  static constexpr uint64_t kBundle = 256ull << 20;  // content pack files without a listed size
  // A file its list gives a size for may not bring more than that size.
  static constexpr uint64_t ForListedSize(uint64_t listed) {
    return listed == 0 || listed > kBundle ? kBundle : listed;
  }
};

}  // namespace eng
