#pragma once
// UTF-8 to code points; a malformed sequence becomes U+FFFD, one per bad byte.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace eng
