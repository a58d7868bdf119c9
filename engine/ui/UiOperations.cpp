/*
 * Keeps a table from operation name to the component types that offer it, and runs an operation on
 * a component with a text argument. Add fills the table, Find picks the entry whose matcher
 * accepts the component, and Offers and Invoke both rest on Find. The To functions turn the
 * argument into a typed value for the registered runners.
 */
#include "engine/ui/UiOperations.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace eng {

namespace {

struct Entry {
  UiOperations::Matcher matches;
  UiOperations::Runner run;
};

// A static inside the function is built on first use, so registrations that run during program
// start find it ready whichever source file starts first.
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
  static std::map<std::string, std::vector<Entry>, std::less<>> table;
  return table;
}

const Entry* Find(Component& c, std::string_view operation) {
  auto it = Table().find(operation);
  if (it == Table().end()) return nullptr;
  // Entries are tried in the order they were added and the first match wins, even if a later one
  // names a closer type.
  for (const Entry& e : it->second) {
    if (e.matches(c)) return &e;
  }
  return nullptr;
}

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

}  // namespace

void UiOperations::Add(std::string operation, Matcher matches, Runner run) {
  Table()[std::move(operation)].push_back({std::move(matches), std::move(run)});
}

bool UiOperations::Offers(Component& c, std::string_view operation) { return Find(c, operation) != nullptr; }

bool UiOperations::Invoke(Component& c, std::string_view operation, const std::string& argument) {
  const Entry* e = Find(c, operation);
  if (!e) return false;
  // Copied: the operation may register more and move the table's entries.
  const Runner run = e->run;
  run(c, argument);
  return true;
}

int UiOperations::ToInt(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return 0;
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Both checks are needed: "12px" converts but stops at the p, while a number too big for int
  // sets only ec.
  if (ec != std::errc() || end != t.data() + t.size()) throw std::invalid_argument("'" + text + "' is not a whole number");
  return value;
}

float UiOperations::ToFloat(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return 0.0f;
  char* end = nullptr;
  // strtof leaves errno alone on success, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  const float value = std::strtof(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(value)) {
    throw std::invalid_argument("'" + text + "' is not a finite number");
  }
  return value;
}

bool UiOperations::ToBool(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty() || t == "false" || t == "0") return false;
  if (t == "true" || t == "1") return true;
  throw std::invalid_argument("'" + text + "' is neither true nor false");
}

}  // namespace eng
