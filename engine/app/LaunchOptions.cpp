/*
 * Keeps two lists: the options that may be given, and the name and value pairs that were. Parse
 * checks arguments against the first and fills the second, so every option must be defined before
 * Parse runs. Lookups search only the given pairs. Values stay text until a caller passes them to
 * one of the strict readers, which write their outputs only on success.
 */
#include "engine/app/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace eng {

LaunchOptions& LaunchOptions::Get() {
  static LaunchOptions options;
  return options;
}

void LaunchOptions::Define(std::string name, std::string valueName, std::string help) {
  for (const auto& o : defined_) {
    if (o.name == name) return;
  }
  defined_.push_back({std::move(name), std::move(valueName), std::move(help)});
}

bool LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
  // Results of an earlier Parse or Set are dropped. On an error the options read before the bad
  // one remain in the list.
  given_.clear();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string inlineValue;
    bool hasInline = false;
    // Only arguments starting with two dashes are split, and at the first equals sign:
    // "--data-dir=a=b" gives the value "a=b". An empty text after the sign still counts as a
    // value.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    auto it = std::find_if(defined_.begin(), defined_.end(), [&](const Option& o) { return o.name == arg; });
    if (it == defined_.end()) {
      error = "unknown option: " + arg;
      return false;
    }
    if (it->valueName.empty()) {
      if (hasInline) {
        error = "option " + arg + " takes no value";
        return false;
      }
      // A flag is stored with an empty value, so Has finds it like any other option.
      given_.emplace_back(arg, "");
      continue;
    }
    if (hasInline) {
      given_.emplace_back(arg, inlineValue);
      continue;
    }
    if (i + 1 >= argc) {
      error = "option " + arg + " needs a value (" + it->valueName + ")";
      return false;
    }
    // The increment consumes the next argument, so the loop does not look it up as an option.
    given_.emplace_back(arg, argv[++i]);
  }
  return true;
}

void LaunchOptions::Clear() { given_.clear(); }

bool LaunchOptions::Has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

std::optional<std::string> LaunchOptions::Value(std::string_view name) const {
  // The last occurrence wins.
  for (auto it = given_.rbegin(); it != given_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

std::string LaunchOptions::ValueOr(std::string_view name, std::string_view fallback) const {
  auto v = Value(name);
  // The fallback serves only an absent option; one given with an empty value returns the empty
  // text.
  return v ? *v : std::string(fallback);
}

// Appended without a check against the defined names. Since lookups of a value run from the back,
// it overrides earlier ones.
void LaunchOptions::Set(std::string name, std::string value) { given_.emplace_back(std::move(name), std::move(value)); }

std::string LaunchOptions::HelpText(std::string_view program) const {
  std::string text = "usage: " + std::string(program) + " [options]\n\noptions:\n";
  size_t width = 0;
  // The width of the longest name plus value name, with one more for the space between them:
  // "--fake-date YYYYMMDD" is 11 + 1 + 8 = 20. If that is the widest, "--help" gets 20 + 2 - 6 =
  // 16 spaces. The subtraction cannot go below 2, because no head is longer than width.
  for (const auto& o : defined_) width = std::max(width, o.name.size() + (o.valueName.empty() ? 0 : o.valueName.size() + 1));
  for (const auto& o : defined_) {
    std::string head = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
    text += "  " + head + std::string(width + 2 - head.size(), ' ') + o.help + "\n";
  }
  return text;
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty() || text.size() > 19) return false;  // 19 digits always fit in int64
  int64_t value = 0;
  for (char c : text) {
    // Signs, spaces and dots all fail here. Leading zeros pass, so "007" reads as 7.
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseDecimalNumber(std::string_view text, double min, double max, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr test rejects trailing text such as "1.5x". from_chars also accepts "inf" and "nan",
  // and NaN would slip through both range comparisons, hence the isfinite test.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

bool ParseCalendarDate(std::string_view text, int minYear, int maxYear, int& year, int& month, int& day) {
  int64_t y = 0, m = 0, d = 0;
  // The length is tested first so that the substr positions are in range. The month check also
  // keeps the index into kDays between 0 and 11.
  if (text.size() != 8 || !ParseWholeNumber(text.substr(0, 4), minYear, maxYear, y) ||
      !ParseWholeNumber(text.substr(4, 2), 1, 12, m) || !ParseWholeNumber(text.substr(6, 2), 1, 31, d)) {
    return false;
  }
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 is, 2100 is not. So 20240229 passes
  // with a last day of 29, while 20230229 fails against 28.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  if (d > last) return false;
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
  return true;
}

void DefineEngineOptions() {
  auto& o = LaunchOptions::Get();
  o.Define("--help", "", "show this list and exit");
  o.Define("--headless", "", "no window: null renderer, null audio");
  o.Define("--frames", "N", "run N frames (0 to 2147483647), then quit");
  o.Define("--fake-clock", "", "every frame advances time by exactly 1/60 s");
  o.Define("--fake-date", "YYYYMMDD", "the wall clock starts at noon of that day (1970 to 2099)");
  o.Define("--data-dir", "DIR",
           "persistent data folder, your own, created when missing (default $XDG_DATA_HOME/pixolet)");
  o.Define("--content-dir", "DIR", "built-in content folder (default content/ beside the binary)");
  o.Define("--debug", "", "debug mode: every log level on");
  o.Define("--log-level", "LEVEL", "info, warning, error, fatal or off");
}

}  // namespace eng
