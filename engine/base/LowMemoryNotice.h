#pragma once
// The platform's low-memory notice. The window's event pump raises it when the
// system asks the application to free memory; holders of caches listen and let
// go of what nothing uses. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class LowMemoryNotice {
 public:
  using Token = uint64_t;

  static Token Add(std::function<void()> listener);
  // Nothing for a token already removed (or 0).
  static void Remove(Token token);
  // Every listener, in the order added; one that throws is logged and the rest still run.
  static void Raise();
  static size_t ListenerCount();

 private:
  struct State {
    std::vector<std::pair<Token, std::function<void()>>> listeners;
    Token next = 1;
  };
  static State& S();
};

}  // namespace eng
