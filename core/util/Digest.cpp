/*
 * Hashes byte strings with OpenSSL and spells the digest as hex. The two public digests differ
 * only in the algorithm they hand to HexOf, and pack names take the SHA-1 path after their letters
 * are folded.
 */
#include "core/util/Digest.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "core/config/Global.h"

namespace Digest {
namespace {

std::string HexOf(const EVP_MD* md, const std::string& bytes, bool upper) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr) != 1) throw std::runtime_error("hashing failed");
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    // High half first: byte 0x2F gives "2f".
    hex.push_back(digits[out[i] >> 4]);
    hex.push_back(digits[out[i] & 15]);
  }
  return hex;
}

}  // namespace

std::string Md5Hex(const std::string& bytes, bool toUpper) { return HexOf(EVP_md5(), bytes, toUpper); }

std::string Sha1Hex(const std::string& bytes, bool toUpper) { return HexOf(EVP_sha1(), bytes, toUpper); }

std::string HashedPackName(const std::string& word, bool toUpper) {
  if (!Global::IS_USESHA1_BUNDLES) return word;
  std::string lower = word;
  for (char& c : lower) {
    // Folds ASCII letters only, so names that differ just in case share one digest.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Sha1Hex(lower, toUpper);
}

}  // namespace Digest
