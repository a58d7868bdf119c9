/*
 * Forwards text and bytes to the digest helpers; for a file it first reads the whole content into
 * memory, then hashes it.
 */
#include "sdk/util/StringUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/util/Digest.h"

namespace ZovFoundation {

std::string StringUtils::Md5Sum(const std::string& strToEncrypt) { return Digest::Md5Hex(strToEncrypt); }

std::string StringUtils::Sha1Hex(const std::string& bytes, bool toUpper) { return Digest::Sha1Hex(bytes, toUpper); }

std::string StringUtils::Hash_SHA_1(const std::string& word, bool toUpper) {
  try {
    return Digest::HashedPackName(word, toUpper);
  } catch (const std::exception& e) {
    // Callers get a runtime_error with the same message, whatever standard exception was thrown.
    throw std::runtime_error(e.what());
  }
}

std::string StringUtils::ComputeSHA1(const std::string& fileName) {
  std::error_code ec;
  // With ec passed, a failed lookup counts as missing instead of throwing.
  if (!std::filesystem::exists(fileName, ec)) return "";
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Sha1Hex(bytes.str(), false);
}

}  // namespace ZovFoundation
