#pragma once
// What the request layer may write to the log. Request logs (addresses,
// bodies, replies) are written only in debug mode, and even then the ids and
// contact fields of the player ("device_id", "advertise_id", "email",
// "device_token") are masked, the signature and the sample token are cut out
// of addresses, and long texts are shortened.
#include <string>

namespace ZovNetwork {

class RequestLog {
 public:
  // Debug mode: the --debug switch or the set-up's debug mode.
  static bool Enabled();
  // A JSON text with the player's ids masked; other text as its length only.
  static std::string Body(const std::string& text);
  // The address without its signature value or the sample token.
  static std::string Address(const std::string& address);
  // At most maxBytes of a text, cut on a character boundary, with "…" when cut.
  static std::string Short(const std::string& text, size_t maxBytes = 600);
};

}  // namespace ZovNetwork
