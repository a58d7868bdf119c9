#pragma once
// Runs the listeners a control's code added: a copy of the list (a listener may
// add more), each in its own try so one that throws is logged and the rest
// still run, and none after the control was destroyed by an earlier one.
#include <exception>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

void LogListenerFailure(const Component& owner, const char* what, const char* error);

template <class... Args>
void RunListeners(const Component& owner, const char* what, const std::vector<std::function<void(Args...)>>& list,
                  Args... args) {
  const auto listeners = list;
  const auto hold = owner.shared_from_this();
  for (const auto& listener : listeners) {
    if (owner.IsDestroyed()) return;
    if (!listener) continue;
    try {
      listener(args...);
    } catch (const std::exception& e) {
      LogListenerFailure(owner, what, e.what());
    } catch (...) {
      LogListenerFailure(owner, what, "unknown exception");
    }
  }
}

}  // namespace eng
