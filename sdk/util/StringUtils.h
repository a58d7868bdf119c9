#pragma once
// Text hashing of the SDK; Hash_SHA_1 decides the file names of content packs.
#include <string>

namespace ZovFoundation {

class StringUtils {
 public:
  static std::string Md5Sum(const std::string& strToEncrypt);
  // The word unchanged while pack-name hashing is off (Global::IS_USESHA1_BUNDLES).
  static std::string Hash_SHA_1(const std::string& word, bool toUpper);
  // "" for a missing file; read errors of an existing file are thrown.
  static std::string ComputeSHA1(const std::string& fileName);
  // The hash itself, whatever the switch says.
  static std::string Sha1Hex(const std::string& bytes, bool toUpper);
};

}  // namespace ZovFoundation
