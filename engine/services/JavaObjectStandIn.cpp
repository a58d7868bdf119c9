/*
 * Finds a method's function by name, checks that it gives the requested result type and runs it
 * afresh on each call.
 */
#include "engine/services/JavaObjectStandIn.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("JavaBridge");
  return log;
}

}  // namespace

// Returns the object so definitions can be chained. A repeated name replaces the earlier answer,
// even one of the other type.
JavaObjectStandIn& JavaObjectStandIn::Define(const std::string& method, Method answer) {
  methods_[method] = std::move(answer);
  return *this;
}

std::optional<std::string> JavaObjectStandIn::CallString(const std::string& method) {
  auto it = methods_.find(method);
  // get_if gives null for the other type, so a wrong type, an unknown name and an empty function
  // share one failure branch.
  const auto* answer = it == methods_.end() ? nullptr : std::get_if<std::function<std::string()>>(&it->second);
  if (!answer || !*answer) {
    Log()->error("{} has no method {} giving a text", className_, method);
    return std::nullopt;
  }
  return (*answer)();
}

std::optional<int> JavaObjectStandIn::CallInt(const std::string& method) {
  auto it = methods_.find(method);
  const auto* answer = it == methods_.end() ? nullptr : std::get_if<std::function<int()>>(&it->second);
  if (!answer || !*answer) {
    Log()->error("{} has no method {} giving an int", className_, method);
    return std::nullopt;
  }
  return (*answer)();
}

}  // namespace eng
