/*
 * Turns broken preconditions into exceptions at the point of the call. The error types all descend
 * from std::logic_error, so one handler can catch them together, and the null and empty checks
 * share one message that names the parameter.
 */
#pragma once
// Argument checks that throw the argument errors the helpers report.
#include <stdexcept>
#include <string>
#include <string_view>

struct ArgumentMissingError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
struct ArgumentRangeError : std::out_of_range {
  using std::out_of_range::out_of_range;
};
struct InvalidOperationError : std::logic_error {
  using std::logic_error::logic_error;
};

class Guard {
 public:
  // The caller picks the error type, as in Requires<ArgumentRangeError>(n > 0); it must be
  // constructible from a C string.
  template <class E>
  static void Requires(bool condition, const char* message = "Operation is not valid.") {
    if (!condition) throw E(message);
  }
  static void NotEmptyOrNull(const std::string* text, std::string_view name) {
    if (!text || text->empty()) throw ArgumentMissingError(Missing(name));
  }
  // Forwards the address so that both forms throw the same error.
  static void NotEmptyOrNull(const std::string& text, std::string_view name) { NotEmptyOrNull(&text, name); }
  template <class T>
  static void NotNull(const T* value, std::string_view name) {
    if (!value) throw ArgumentMissingError(Missing(name));
  }
  template <class L>
  static void CountGreaterZero(const L* list, std::string_view name) {
    if (!list || list->empty()) throw ArgumentMissingError(Missing(name));
  }
  template <class L>
  static void ElementNotEmptyOrNull(const L& list, std::string_view name) {
    // An empty list passes, since only its elements are tested; use CountGreaterZero to refuse it.
    for (const auto& item : list) {
      if (item.empty()) throw ArgumentMissingError("Argument element can not be Empty or Null.");
    }
  }

 private:
  static std::string Missing(std::string_view name) {
    return "Value cannot be null. (Parameter '" + std::string(name) + "')";
  }
};
