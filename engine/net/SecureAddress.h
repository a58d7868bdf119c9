#pragma once
// Which addresses the back-end HTTP client may reach: https anywhere, plain
// http only to this machine (127.0.0.0/8, ::1, "localhost"), so secrets and
// player data never cross a network in the clear. Parsed the way curl parses
// them, so "http://127.0.0.1@host/" is judged by its real host.
#include <string>
#include <string_view>

namespace eng {

class SecureAddress {
 public:
  // True when the host names this machine.
  static bool IsLoopbackHost(std::string_view host);
  // True for an https address, or an http one to a loopback host; otherwise
  // false with the reason in why.
  static bool IsAllowed(const std::string& url, std::string* why = nullptr);
};

}  // namespace eng
