#pragma once
// One typed back-end call: an operation (route below "/v2" and method), an
// input (the JSON body) and an output (the JSON reply). Every body starts with
// the four computed members of ZovAPIInput: an input record's Fields writes
// BaseFields first, then its own members in order.
#include <cstdint>
#include <memory>
#include <string>

namespace ZovNetwork {

struct ZovAPIOperation {
  std::string route;
  std::string method = "POST";
};

class ZovAPIInput {
 public:
  // 1970-01-01 00:00:00 UTC, the epoch of `timestamp`.
  static constexpr int64_t UTC_FROM = 0;

  static std::string platform() { return "android"; }
  static std::string bundle_id();
  static std::string client_version();
  // Milliseconds since UTC_FROM on the engine's wall clock.
  static int64_t timestamp();

  template <class V>
  static void BaseFields(V& v) {
    const std::string p = platform(), b = bundle_id(), c = client_version();
    const int64_t t = timestamp();
    v("platform", p);
    v("bundle_id", b);
    v("client_version", c);
    v("timestamp", t);
  }
};

struct ZovAPIOutput {};

template <class Op, class In, class Out>
struct ZovAPI {
  Op operation{};
  In input{};
  Out output{};
};

}  // namespace ZovNetwork
