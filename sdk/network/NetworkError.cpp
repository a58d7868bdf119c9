/*
 * Gives a failed request its text form; the state is written by name, so a timeout without a reply
 * starts "Req State:TimedOut, Code:0".
 */
#include "sdk/network/NetworkError.h"

#include "core/util/TextFormatter.h"

namespace ZovNetwork {

const char* ErrorStateName(ErrorState state) {
  switch (state) {
    case ErrorState::Unknown: return "Unknown";
    case ErrorState::Error: return "Error";
    case ErrorState::Aborted: return "Aborted";
    case ErrorState::ConnectionTimedOut: return "ConnectionTimedOut";
    case ErrorState::TimedOut: return "TimedOut";
  }
  // Reached only by a number cast to ErrorState that matches no enumerator, such as 9.
  return "Unknown";
}

std::string NetworkError::ToString() const {
  return TextFormatter::Format("Req State:{0}, Code:{1}, msg:{2}", std::string(ErrorStateName(state)), code, message);
}

}  // namespace ZovNetwork
