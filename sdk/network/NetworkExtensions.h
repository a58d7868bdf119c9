#pragma once
// The signature of a POST body: accesskey = MD5hex(body + MD5hex(K)), with K
// the signature key of the back-end settings, over the very bytes sent.
#include <string>

namespace ZovNetwork {

class NetworkExtensions {
 public:
  // The address with its query replaced by "accesskey=" + the body's signature.
  static std::string Encrpt(const std::string& address, const std::string& body);
  // With the key in force (BackendSettings).
  static std::string MD5EncrptWithSand(const std::string& body);
  static std::string MD5EncrptWithSand(const std::string& body, const std::string& key);
  // 32 lower-case hex digits of the MD5 of the UTF-8 bytes.
  static std::string ZovCalculateMD5Hash(const std::string& input);
  static const std::string& GetUtfBytes(const std::string& text) { return text; }
};

}  // namespace ZovNetwork
