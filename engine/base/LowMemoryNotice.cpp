/*
 * Keeps callbacks in one list under increasing tokens: Add appends, Remove erases by token, and
 * Raise calls a copy of the list in order.
 */
#include "engine/base/LowMemoryNotice.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"

namespace eng {

LowMemoryNotice::State& LowMemoryNotice::S() {
  // Never deleted, so a holder destroyed during process exit can still remove its listener.
  static State* state = new State();
  return *state;
}

LowMemoryNotice::Token LowMemoryNotice::Add(std::function<void()> listener) {
  Token token = S().next++;
  S().listeners.emplace_back(token, std::move(listener));
  return token;
}

void LowMemoryNotice::Remove(Token token) {
  auto& list = S().listeners;
  list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& entry) { return entry.first == token; }),
             list.end());
}

void LowMemoryNotice::Raise() {
  GetLogger("Runtime")->warn("low-memory notice");
  // A listener may add or remove listeners; walk a copy.
  const auto listeners = S().listeners;
  for (const auto& [token, listener] : listeners) {
    // Add accepts an empty function; calling one would throw std::bad_function_call.
    if (!listener) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      GetLogger("Runtime")->error("low-memory listener threw: {}", e.what());
    }
  }
}

size_t LowMemoryNotice::ListenerCount() { return S().listeners.size(); }

}  // namespace eng
