/*
 * Turns what the play code asks to have opened into log lines, rendering the untyped parameters as
 * text and passing them on for the finish screen only.
 */
#include "app/dev/PlayViewsStandIn.h"

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace {

eng::Logger& ViewLog() {
  static eng::Logger log = eng::GetLogger("PlayViews");
  return log;
}

// The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches exact
// types, so a long or a char pointer prints "?".
std::string AnyText(const std::any& a) {
  if (auto* s = std::any_cast<std::string>(&a)) return fmt::format("\"{}\"", *s);
  if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
  if (auto* b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
  if (auto* f = std::any_cast<float>(&a)) return fmt::format("{}", *f);
  if (auto* d = std::any_cast<double>(&a)) return fmt::format("{}", *d);
  return "?";
}

}  // namespace

std::string PlayViewsStandIn::DescribeParams(const std::vector<std::any>& params) {
  std::string out = "[";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ", ";
    out += AnyText(params[i]);
  }
  return out + "]";
}

void PlayViewsStandIn::OpenView(const std::string& viewName, const std::vector<std::any>& params) {
  ViewLog()->info("open view {} {}", viewName, DescribeParams(params));
  // Calling an empty std::function would throw, hence the check.
  if (viewName == "FinishView" && onFinishView) onFinishView(params);
}
