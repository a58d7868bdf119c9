/*
 * Signs a request body with the key in force and puts the signature into the address as its only
 * query value.
 */
#include "sdk/network/NetworkExtensions.h"

#include "core/util/Digest.h"
#include "sdk/network/BackendSettings.h"

namespace ZovNetwork {

std::string NetworkExtensions::ZovCalculateMD5Hash(const std::string& input) { return Digest::Md5Hex(input); }

std::string NetworkExtensions::MD5EncrptWithSand(const std::string& body, const std::string& key) {
  return ZovCalculateMD5Hash(body + ZovCalculateMD5Hash(key));
}

std::string NetworkExtensions::MD5EncrptWithSand(const std::string& body) {
  return MD5EncrptWithSand(body, BackendSettings::Current().signatureKey);
}

std::string NetworkExtensions::Encrpt(const std::string& address, const std::string& body) {
  const size_t cut = address.find_first_of("?#");
  return address.substr(0, cut) + "?accesskey=" + MD5EncrptWithSand(body);
}

}  // namespace ZovNetwork
