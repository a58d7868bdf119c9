/*
 * Hashes a text with OpenSSL and spells each byte as two digits, high half first, so byte 175
 * becomes "af".
 */
#include "sdk/events/ZovEventRequest.h"

#include <memory>

#include <openssl/evp.h>

namespace ZovEventSystem {

std::string ZovEventMd5Sum(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A failed digest gives 32 zeros, so callers still get the usual length.
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) return std::string(32, '0');
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  while (out.size() < 32) out.insert(out.begin(), '0');
  return out;
}

}  // namespace ZovEventSystem
