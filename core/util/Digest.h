#pragma once
// Hex digests (MD5, SHA-1) and the store name of a content pack, which is its
// SHA-1 only while bundle-name hashing is on.
#include <string>

namespace Digest {

// Throws std::runtime_error when the hashing fails.
std::string Md5Hex(const std::string& bytes, bool toUpper = false);
std::string Sha1Hex(const std::string& bytes, bool toUpper = false);
// The word unchanged while Global::IS_USESHA1_BUNDLES is off; otherwise the
// SHA-1 of the lower-cased word.
std::string HashedPackName(const std::string& word, bool toUpper);

}  // namespace Digest
