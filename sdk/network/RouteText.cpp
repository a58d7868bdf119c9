/*
 * Percent-encodes a text byte by byte, so a multi-byte UTF-8 character becomes several escapes:
 * "é" gives "%C3%A9".
 */
#include "sdk/network/RouteText.h"

namespace ZovNetwork {

std::string EncodeRouteText(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F; a negative char would
  // index outside hex.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace ZovNetwork
