/*
 * Enciphers text to Base64 and back, with both directions going through one cipher routine that
 * differs only by a flag. Numbers take a longer path: four bytes, Base64, cipher, Base64 again,
 * and decryption undoes these in reverse order. Decryption reports failure as null, while
 * encryption reports it as an empty string.
 */
#include "sdk/events/SimpleEncryption.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <openssl/evp.h>

#include "sdk/events/EventSettings.h"

namespace ZovEventSystem {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs the whole input through a context of its own, which the unique_ptr frees on every return
// path.
std::optional<std::string> Run(bool encrypt, const std::string& input, const std::string& key) {
  // The cipher reads 16 key bytes from the pointer without knowing the string's length, so the
  // size must be checked first.
  if (key.size() != 16) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  // ECB uses no initialisation vector, hence the null in that place.
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes of input become 32.
  std::string out(input.size() + 16, '\0');
  int written = 0;
  int last = 0;
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  // When encrypting, this writes the padded last block; when decrypting, it checks and removes the
  // padding, so a wrong key usually fails here.
  if (EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1) return std::nullopt;
  // Cuts the buffer to what was really written: 5 bytes encrypt to 0 from the update and 16 from
  // the final step.
  out.resize(static_cast<size_t>(written + last));
  return out;
}

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two must agree. "=" gives -1 like any foreign character, which
// leaves padding to the caller.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Lowest byte first by shifting, whatever the machine's byte order: 258 becomes 2, 1, 0, 0.
std::string FourBytes(uint32_t bits) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 255);
  return bytes;
}

// Undoes both Base64 layers and the cipher between them. Text that decrypts well but does not hold
// exactly four bytes is still refused.
std::optional<uint32_t> FourBytesBack(const std::string& base64) {
  const auto plain = SimpleEncryption::DecryptString(base64);
  const auto bytes = plain ? SimpleEncryption::FromBase64(*plain) : std::nullopt;
  if (!bytes || bytes->size() != 4) return std::nullopt;
  uint32_t bits = 0;
  // The step through uint8_t keeps a byte of 128 or more from being sign-extended over the higher
  // bits.
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>((*bytes)[i])) << (8 * i);
  return bits;
}

}  // namespace

std::string SimpleEncryption::EncryptInt(int32_t value) {
  return EncryptString(ToBase64(FourBytes(static_cast<uint32_t>(value))));
}

std::string SimpleEncryption::EncryptFloat(float value) {
  uint32_t bits = 0;
  // Copies the bit pattern rather than the number, so the exact float comes back: 1.0 travels as
  // 0x3F800000.
  std::memcpy(&bits, &value, sizeof bits);
  return EncryptString(ToBase64(FourBytes(bits)));
}

std::optional<int32_t> SimpleEncryption::DecryptInt(const std::string& base64) {
  const auto bits = FourBytesBack(base64);
  if (!bits) return std::nullopt;
  return static_cast<int32_t>(*bits);
}

std::optional<float> SimpleEncryption::DecryptFloat(const std::string& base64) {
  const auto bits = FourBytesBack(base64);
  if (!bits) return std::nullopt;
  float value = 0;
  std::memcpy(&value, &*bits, sizeof value);
  return value;
}

// Each three bytes make 24 bits, written as four 6-bit letters. A remainder of one byte gives two
// letters and "==", of two bytes three letters and "=": "M" becomes "TQ==".
std::string SimpleEncryption::ToBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> SimpleEncryption::FromBase64(const std::string& text) {
  // Unpadded text is refused here, while empty text passes and decodes to an empty string, not
  // null.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool lastQuad = i + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the last group; anywhere else "=" falls
      // through to ValueOf and is refused.
      if (c == '=' && lastQuad && k >= 2) {
        v[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;  // data after padding
      v[k] = ValueOf(c);
      if (v[k] < 0) return std::nullopt;
    }
    const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out += char((n >> 16) & 255);
    // Each "=" takes away one output byte: "TQ==" has two, so only "M" is written.
    if (padding < 2) out += char((n >> 8) & 255);
    if (padding < 1) out += char(n & 255);
  }
  return out;
}

std::string SimpleEncryption::EncryptWithKey(const std::string& sourceString, const std::string& key) {
  auto cipher = Run(true, sourceString, key);
  // Even an empty source encrypts to one full padding block, so an empty result can only mean
  // failure.
  return cipher ? ToBase64(*cipher) : std::string();
}

std::optional<std::string> SimpleEncryption::DecryptWithKey(const std::string& base64, const std::string& key) {
  auto bytes = FromBase64(base64);
  // Padded cipher text has at least one block, so empty input cannot be valid.
  if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
  return Run(false, *bytes, key);
}

std::string SimpleEncryption::EncryptString(const std::string& sourceString) {
  return EncryptWithKey(sourceString, EventSettings::Current().key);
}

std::optional<std::string> SimpleEncryption::DecryptString(const std::string& base64) {
  return DecryptWithKey(base64, EventSettings::Current().key);
}

}  // namespace ZovEventSystem
