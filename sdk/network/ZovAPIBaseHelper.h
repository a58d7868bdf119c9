#pragma once
// The back-end bases and the client name of this process; all unset until the
// client API's SetClientName configures them.
#include <optional>
#include <string>

namespace ZovNetwork {

struct ZovAPIBaseInfo {
  std::optional<std::string> zov_domain_development;
  std::optional<std::string> zov_domain_production;
  std::optional<std::string> zov_client_name;
};

class ZovAPIBaseHelper {
 public:
  static inline std::optional<std::string> zov_domain_development;
  static inline std::optional<std::string> zov_domain_production;
  static inline std::optional<std::string> zov_client_name;

  static void ConfigAPIBaseInfo(const ZovAPIBaseInfo& info) {
    zov_domain_development = info.zov_domain_development;
    zov_domain_production = info.zov_domain_production;
    zov_client_name = info.zov_client_name;
  }
  // Unset again (tests, a fresh run).
  static void Reset() { ConfigAPIBaseInfo({}); }
};

}  // namespace ZovNetwork
