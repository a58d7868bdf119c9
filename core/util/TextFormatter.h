#pragma once
// Composite formatting ("{0}", "{0:F}", "{0:D2}", "{1,-5}", "{0:#,0}") with one
// fixed number format whatever the host's locale: "." for decimals, "," between
// thousands. Fixed-point rounding takes halves away from zero; callers that
// need halves to even round first. One builder per thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class FormatArg {
 public:
  using Value = std::variant<std::monostate, int64_t, uint64_t, float, double, bool, std::string>;
  FormatArg() = default;
  FormatArg(int v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(unsigned v) : value_(static_cast<uint64_t>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<uint64_t>(v)) {}
  FormatArg(unsigned long long v) : value_(static_cast<uint64_t>(v)) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(const char* v) : value_(v ? std::string(v) : std::string()) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  const Value& Get() const { return value_; }

 private:
  Value value_;
};

class TextFormatter {
 public:
  // Throws std::invalid_argument "Format is invalid." for a null format and
  // "Input string was not in a correct format." for a malformed one.
  static std::string Format(const char* format, const FormatArg& arg0);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1, const FormatArg& arg2);
  // "Args is invalid." for a null list (the format is checked first).
  static std::string Format(const char* format, const std::vector<FormatArg>* args);
  static std::string Format(const std::string& format, const std::vector<FormatArg>& args) {
    return Format(format.c_str(), &args);
  }

  // The thread's builder, cleared; the next Format on this thread clears it again.
  static std::string& GetStringBuilder();

  // One argument by a format item's text after ":" ("F", "F1", "D2", "N0", "#,0", "0.0").
  static std::string FormatValue(const FormatArg& arg, std::string_view spec);
};
