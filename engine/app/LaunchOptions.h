#pragma once
// Command-line options of the game binary. Each layer defines the options it
// reads; --help lists them all in definition order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class LaunchOptions {
 public:
  static LaunchOptions& Get();

  // valueName empty: a flag. Defining a name twice keeps the first definition.
  void Define(std::string name, std::string valueName, std::string help);
  // Reads argv; false with a message for an unknown option or a missing value.
  bool Parse(int argc, const char* const* argv, std::string& error);
  void Clear();  // tests

  bool Has(std::string_view name) const;
  std::optional<std::string> Value(std::string_view name) const;
  std::string ValueOr(std::string_view name, std::string_view fallback) const;
  // Sets a value as if it had been given (tests, defaults derived at start-up).
  void Set(std::string name, std::string value);
  std::string HelpText(std::string_view program) const;

 private:
  struct Option {
    std::string name;
    std::string valueName;
    std::string help;
  };
  std::vector<Option> defined_;
  std::vector<std::pair<std::string, std::string>> given_;
};

// Strict readers of option values. A whole number is decimal digits only (no
// sign, no spaces) from min to max; a date is "YYYYMMDD" naming a real day.
bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out);
// A finite decimal number from min to max, a dot as the mark whatever the locale.
bool ParseDecimalNumber(std::string_view text, double min, double max, double& out);
bool ParseCalendarDate(std::string_view text, int minYear, int maxYear, int& year, int& month, int& day);

// The options of the kernel: --headless, --frames, --fake-clock, --fake-date,
// --data-dir, --content-dir, --debug, --log-level, --help.
void DefineEngineOptions();

}  // namespace eng
