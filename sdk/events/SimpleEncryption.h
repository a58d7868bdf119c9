#pragma once
// The event batches' cipher: AES-128 in ECB mode with PKCS7 padding over the
// UTF-8 bytes, as standard Base64 with padding. The key is the event settings'
// (16 ASCII characters). A fresh cipher context per call, so calls from any
// thread are independent. Numbers go as the cipher of the Base64 text of
// their four bytes (little-endian).
#include <cstdint>
#include <optional>
#include <string>

namespace ZovEventSystem {

class SimpleEncryption {
 public:
  // With the key in force (EventSettings).
  static std::string EncryptString(const std::string& sourceString);
  static std::optional<std::string> DecryptString(const std::string& base64);

  // Empty when the key is not 16 bytes or the cipher fails.
  static std::string EncryptWithKey(const std::string& sourceString, const std::string& key);
  // Null when the text is not Base64, not whole blocks, or its padding is wrong.
  static std::optional<std::string> DecryptWithKey(const std::string& base64, const std::string& key);

  static std::string EncryptInt(int32_t value);
  static std::string EncryptFloat(float value);
  // Null when the text is no cipher of four Base64 bytes under the key in force.
  static std::optional<int32_t> DecryptInt(const std::string& base64);
  static std::optional<float> DecryptFloat(const std::string& base64);

  static std::string ToBase64(const std::string& bytes);
  static std::optional<std::string> FromBase64(const std::string& text);
};

}  // namespace ZovEventSystem
