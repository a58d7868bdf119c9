/*
 * Computes MD5 and SHA-1 digests of strings and files as hex text, all through one OpenSSL helper.
 */
#include "core/sdkutil/StringUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <openssl/evp.h>

#include "core/config/Global.h"

namespace ZovFoundation {
namespace {

std::string Digest(const EVP_MD* md, const std::string& bytes, bool upper) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr) != 1) throw std::runtime_error("hashing failed");
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  // Each byte gives two digits, high half first: 0xA7 becomes "a7". MD5 yields 32 digits and SHA-1
  // yields 40.
  for (unsigned i = 0; i < length; ++i) {
    hex.push_back(digits[out[i] >> 4]);
    hex.push_back(digits[out[i] & 15]);
  }
  return hex;
}

}  // namespace

std::string StringUtils::Md5Sum(const std::string& strToEncrypt) { return Digest(EVP_md5(), strToEncrypt, false); }

std::string StringUtils::Sha1Hex(const std::string& bytes, bool toUpper) { return Digest(EVP_sha1(), bytes, toUpper); }

std::string StringUtils::Hash_SHA_1(const std::string& word, bool toUpper) {
  // With the switch off the word comes back unchanged, case included, and toUpper has no effect.
  if (!Global::IS_USESHA1_BUNDLES) return word;
  std::string lower = word;
  for (char& c : lower) {
    // Only ASCII letters are lowered, whatever the locale, so "Icon" and "icon" hash alike.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  try {
    return Sha1Hex(lower, toUpper);
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

// A missing file gives an empty string, while one that exists but cannot be opened throws. An
// empty file still gives a full 40-digit hash. The whole content is held in memory.
std::string StringUtils::ComputeSHA1(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return "";
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Sha1Hex(bytes.str(), false);
}

}  // namespace ZovFoundation
