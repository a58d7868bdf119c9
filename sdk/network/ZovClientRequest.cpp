/*
 * Provides what client requests share: their common headers, the full address of a route and small
 * text helpers.
 */
#include "sdk/network/ZovClientRequest.h"

#include <cctype>

#include "core/util/Digest.h"

namespace ZovNetwork {

eng::Logger& ZovClientRequestBase::Log() {
  static eng::Logger log = eng::GetLogger("ZovNetwork");
  return log;
}

NetworkManager::Headers ZovClientRequestBase::Headers() {
  return {{"Content-Type", "application/json"},
          {"Platform", ZovAPIInput::platform()},
          {"BundleID", ZovAPIInput::bundle_id()},
          {"Client-Version", ZovAPIInput::client_version()}};
}

std::string ZovClientRequestBase::Address(const std::string& route) {
  const bool debug = eng::ServiceRegistry::Get<ISetupMode>().InDebugMode();
  std::string base = (debug ? ZovAPIBaseHelper::zov_domain_development : ZovAPIBaseHelper::zov_domain_production)
                         .value_or(std::string());
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v2" + route;
}

std::string ZovClientRequestBase::Md5Sum(const std::string& text) { return Digest::Md5Hex(text); }

bool ZovClientRequestBase::IsBlank(const std::string& text) {
  // An empty text counts as blank. The unsigned type matters because isspace is undefined for
  // negative values other than EOF.
  for (unsigned char c : text) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

}  // namespace ZovNetwork
