#pragma once
// The failure value every back-end request reports: an end state, the HTTP
// status (0 without a reply) and a message; its text is
// "Req State:{0}, Code:{1}, msg:{2}".
#include <cstdint>
#include <string>

namespace ZovNetwork {

enum class ErrorState : int { Unknown = 0, Error = 1, Aborted = 2, ConnectionTimedOut = 3, TimedOut = 4 };

const char* ErrorStateName(ErrorState state);

struct NetworkError {
  ErrorState state = ErrorState::Unknown;
  int32_t code = 0;
  std::string message;

  std::string ToString() const;
};

}  // namespace ZovNetwork
