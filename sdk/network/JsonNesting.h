#pragma once
// How deep a JSON text nests, found without parsing: copying or writing a
// parsed value recurses once per level, so a hostile reply nested a million
// deep would end the process. Replies are checked before they are read.
#include <string_view>

namespace ZovNetwork {

// Deeper than any reply record of the client API.
constexpr int kMaxReplyNesting = 64;

// False when arrays and objects nest deeper than maxDepth (strings skipped).
bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxReplyNesting);

}  // namespace ZovNetwork
