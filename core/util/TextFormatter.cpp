/*
 * Expands composite formats such as "{0,-5:F1}" without using the locale. Each Format overload
 * clears the thread's shared buffer and runs AppendComposite over it, which sends each item
 * through FormatValue and pads the result. Numbers first become a Decimal, so rounding and layout
 * work on decimal digits; FormatNumber then picks Fixed, General or Custom from the spec.
 * Malformed formats throw std::invalid_argument.
 */
#include "core/util/TextFormatter.h"

#include <cmath>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";

// A value as decimal digits: value = 0.digits x 10^(exponent + 1). Floats keep 7
// significant digits and doubles 15, so 1.005f rounds as the 1.005 it was meant to be.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Power of ten of the first digit: 123 has digits "123" and exponent 2, and 0.05 has exponent
  // -2.
  int exponent = 0;
};

Decimal ToDecimal(double value, int significant) {
  Decimal d;
  // signbit is also true for -0.0, so the writers drop the sign of a zero themselves.
  d.negative = std::signbit(value);
  // One digit stands before the point, hence significant - 1 after it. 1.005f at 7 digits gives
  // "1.005000e+00", that is digits "1005000" and exponent 0.
  std::string text = fmt::format("{:.{}e}", std::fabs(value), significant - 1);
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

bool AllZero(const std::string& s) { return s.find_first_not_of("0.,") == std::string::npos; }

std::string Group(const std::string& intPart) {
  std::string out;
  int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(intPart[static_cast<size_t>(i)]);
    // A comma follows whenever a multiple of three digits remains: "1234567" becomes "1,234,567".
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

// Fixed point with `decimals` places, halves away from zero; minInt leading digits.
std::string Fixed(const Decimal& d, int decimals, bool grouping, int minInt = 1) {
  int intDigits = d.exponent + 1;
  int lead = std::max(intDigits, 1);
  size_t length = static_cast<size_t>(lead + decimals);
  // Holds the integer digits and the decimals side by side without a point; lead marks where the
  // point belongs.
  std::string a(length, '0');
  char dropped = '0';
  for (size_t i = 0; i < d.digits.size(); ++i) {
    long index = static_cast<long>(lead - intDigits) + static_cast<long>(i);
    if (index < 0) continue;
    if (static_cast<size_t>(index) < length) {
      a[static_cast<size_t>(index)] = d.digits[i];
    } else if (static_cast<size_t>(index) == length) {
      // Only the first digit behind the kept places decides the rounding. 0.05 to 1 place drops a
      // 5 and gives "0.1"; for 0.005 the 5 lies one place further, so dropped stays '0' and the
      // result is "0.0".
      dropped = d.digits[i];
      break;
    }
  }
  if (dropped >= '5') {
    // Carries through nines: 9.96 to 1 place starts as "99", turns to "00", and the 1 put in front
    // gives "10.0".
    long i = static_cast<long>(length) - 1;
    for (; i >= 0; --i) {
      if (a[static_cast<size_t>(i)] == '9') {
        a[static_cast<size_t>(i)] = '0';
      } else {
        ++a[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      a.insert(a.begin(), '1');
      ++lead;
    }
  }
  std::string intPart = a.substr(0, static_cast<size_t>(lead));
  std::string frac = a.substr(static_cast<size_t>(lead));
  size_t firstNonZero = intPart.find_first_not_of('0');
  // Leading zeros all go and are then refilled up to minInt; with minInt 0 a value of 0.5 has no
  // integer digit and gives ".5".
  intPart = firstNonZero == std::string::npos ? "" : intPart.substr(firstNonZero);
  while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
  std::string out = grouping ? Group(intPart) : intPart;
  if (decimals > 0) out += "." + frac;
  // The sign is decided after rounding, so -0.04 to 1 place reads "0.0" and not "-0.0".
  if (d.negative && !AllZero(out)) out.insert(out.begin(), '-');
  return out;
}

// Shortest general form of the kept significant digits ("1.5", "0.3333333", "1E+15").
std::string General(const Decimal& d, int significant) {
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string sign = d.negative && digits != "0" ? "-" : "";
  if (digits == "0") return "0";
  int e = d.exponent;
  // Plain notation runs down to exponent -5: 0.00001 stays as it is, while 0.000001 becomes
  // "1E-06".
  if (e >= significant || e < -5) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    return sign + mantissa + fmt::format("E{}{:02}", e < 0 ? '-' : '+', std::abs(e));
  }
  std::string out;
  if (e < 0) {
    out = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
  } else if (static_cast<int>(digits.size()) <= e + 1) {
    // Puts back the zeros stripped above: digits "12" with exponent 3 give "1200".
    out = digits + std::string(static_cast<size_t>(e + 1) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(e + 1)) + "." + digits.substr(static_cast<size_t>(e + 1));
  }
  return sign + out;
}

// Reads the number behind the format letter; a lone letter takes the fallback. The limit of 99
// also stops long digit runs before n can overflow.
int ParsePrecision(std::string_view spec, int fallback) {
  if (spec.size() <= 1) return fallback;
  int n = 0;
  for (size_t i = 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') throw std::invalid_argument(kBadFormat);
    n = n * 10 + (spec[i] - '0');
    if (n > 99) throw std::invalid_argument(kBadFormat);
  }
  return n;
}

// Custom patterns such as "#,0", "0.0", "#,##0.00", with literal text around them.
std::string Custom(const Decimal& d, std::string_view spec) {
  size_t first = spec.find_first_of("0#,.");
  size_t last = spec.find_last_of("0#,.");
  // Without a placeholder the spec is pure literal text and the number does not appear.
  if (first == std::string_view::npos) return std::string(spec);
  std::string_view prefix = spec.substr(0, first);
  std::string_view body = spec.substr(first, last - first + 1);
  std::string_view suffix = spec.substr(last + 1);
  size_t point = body.find('.');
  std::string_view intPattern = body.substr(0, point);
  std::string_view fracPattern = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  // A comma groups thousands only with something after it in the integer pattern; the search comes
  // first, so back() is not called on an empty pattern.
  bool grouping = intPattern.find(',') != std::string_view::npos && intPattern.back() != ',';
  int minInt = 0;
  for (char c : intPattern) minInt += c == '0';
  int maxFrac = 0, minFrac = 0;
  for (char c : fracPattern) {
    if (c == '0' || c == '#') ++maxFrac;
    // The last '0' sets how many decimals must stay: "0.0#" allows 2 and requires 1.
    if (c == '0') minFrac = maxFrac;
  }
  std::string out = Fixed(d, maxFrac, grouping, minInt);
  // Drops optional zeros only: with "0.##", 2 is first "2.00", loses both zeros and then the bare
  // point.
  if (maxFrac > minFrac) {
    while (!out.empty() && out.back() == '0' && static_cast<int>(out.size() - out.find('.') - 1) > minFrac) out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  // Pattern "#" leaves nothing of a zero, so a digit is put back.
  if (out.empty() || out == "-") out = "0";
  return std::string(prefix) + out + std::string(suffix);
}

std::string FormatNumber(const Decimal& d, bool integral, int significant, std::string_view spec) {
  if (spec.empty()) return integral ? Fixed(d, 0, false) : General(d, significant);
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
  // A leading letter always selects a standard format, so a custom pattern cannot begin with one:
  // "x0" throws.
  bool standard = std::isalpha(static_cast<unsigned char>(spec[0])) != 0;
  if (standard) {
    switch (kind) {
      case 'F':
        return Fixed(d, ParsePrecision(spec, 2), false);
      case 'N':
        return Fixed(d, ParsePrecision(spec, 2), true);
      case 'D': {
        if (!integral) throw std::invalid_argument(kBadFormat);
        // The number is a minimum digit count, not decimals: 7 with "D3" gives "007".
        return Fixed(d, 0, false, std::max(ParsePrecision(spec, 1), 1));
      }
      case 'G':
        return integral && spec.size() == 1 ? Fixed(d, 0, false) : General(d, ParsePrecision(spec, significant));
      default:
        throw std::invalid_argument(kBadFormat);
    }
  }
  return Custom(d, spec);
}

// Takes the digits straight from the integer, so 64-bit values lose nothing by passing through a
// double.
Decimal IntegerDecimal(bool negative, uint64_t magnitude) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  d.exponent = static_cast<int>(d.digits.size()) - 1;
  return d;
}

// Positive alignment pads on the left, negative on the right; text already wide enough is not cut.
void Pad(std::string& text, int alignment) {
  size_t width = static_cast<size_t>(std::abs(alignment));
  if (text.size() >= width) return;
  if (alignment > 0) {
    text.insert(0, width - text.size(), ' ');
  } else {
    text.append(width - text.size(), ' ');
  }
}

// Copies literal text and replaces items of the form {index,alignment:spec}, where the last two
// parts are optional. "{0,-5:F1}|" with 2.25 gives "2.3", two spaces and the bar.
void AppendComposite(std::string& out, const char* format, const FormatArg* const* args, size_t count) {
  for (const char* p = format; *p; ++p) {
    char c = *p;
    if (c == '}') {
      // A single closing brace outside an item is an error. Looking one character ahead stays in
      // bounds, because the string ends in a null.
      if (p[1] != '}') throw std::invalid_argument(kBadFormat);
      out.push_back('}');
      ++p;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (p[1] == '{') {
      out.push_back('{');
      ++p;
      continue;
    }
    ++p;
    if (*p < '0' || *p > '9') throw std::invalid_argument(kBadFormat);
    size_t index = 0;
    while (*p >= '0' && *p <= '9') {
      index = index * 10 + static_cast<size_t>(*p - '0');
      // Checked after each digit, so the index cannot overflow however long the run is.
      if (index > 1000000) throw std::invalid_argument(kBadFormat);
      ++p;
    }
    while (*p == ' ') ++p;
    int alignment = 0;
    if (*p == ',') {
      ++p;
      while (*p == ' ') ++p;
      bool left = *p == '-';
      if (left) ++p;
      if (*p < '0' || *p > '9') throw std::invalid_argument(kBadFormat);
      while (*p >= '0' && *p <= '9') {
        alignment = alignment * 10 + (*p - '0');
        if (alignment > 100000) throw std::invalid_argument(kBadFormat);
        ++p;
      }
      if (left) alignment = -alignment;
      while (*p == ' ') ++p;
    }
    // The spec runs to the first closing brace, so it cannot contain one.
    std::string spec;
    if (*p == ':') {
      ++p;
      while (*p && *p != '}') spec.push_back(*p++);
    }
    // Also catches an item cut off by the end of the string. On success p rests on the brace and
    // the loop's own step moves past it.
    if (*p != '}') throw std::invalid_argument(kBadFormat);
    if (index >= count) {
      throw std::invalid_argument(
          "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    std::string item = TextFormatter::FormatValue(*args[index], spec);
    Pad(item, alignment);
    out += item;
  }
}

}  // namespace

std::string TextFormatter::FormatValue(const FormatArg& arg, std::string_view spec) {
  const auto& v = arg.Get();
  if (auto* i = std::get_if<int64_t>(&v)) {
    // Negating the lowest int64_t would overflow, so 1 is added before the negation and given back
    // in unsigned arithmetic.
    uint64_t magnitude = *i < 0 ? static_cast<uint64_t>(-(*i + 1)) + 1 : static_cast<uint64_t>(*i);
    return FormatNumber(IntegerDecimal(*i < 0, magnitude), true, 19, spec);
  }
  if (auto* u = std::get_if<uint64_t>(&v)) return FormatNumber(IntegerDecimal(false, *u), true, 20, spec);
  if (auto* f = std::get_if<float>(&v)) {
    // NaN and infinities must leave here, as their text has no exponent for ToDecimal to find.
    if (std::isnan(*f)) return "NaN";
    if (std::isinf(*f)) return *f > 0 ? "Infinity" : "-Infinity";
    return FormatNumber(ToDecimal(*f, 7), false, 7, spec);
  }
  if (auto* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return "NaN";
    if (std::isinf(*d)) return *d > 0 ? "Infinity" : "-Infinity";
    return FormatNumber(ToDecimal(*d, 15), false, 15, spec);
  }
  // Booleans and strings ignore the spec, though alignment still applies to them.
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return "";
}

// Each call on a thread empties and returns the same buffer, so a reference is good only until the
// next call there.
std::string& TextFormatter::GetStringBuilder() {
  thread_local std::string builder = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
  builder.clear();
  return builder;
}

std::string TextFormatter::Format(const char* format, const FormatArg& arg0) {
  const FormatArg* args[] = {&arg0};
  if (!format) throw std::invalid_argument("Format is invalid.");
  std::string& builder = GetStringBuilder();
  AppendComposite(builder, format, args, 1);
  // The return type is a value, so the caller gets a copy that later calls do not touch.
  return builder;
}

std::string TextFormatter::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1) {
  const FormatArg* args[] = {&arg0, &arg1};
  if (!format) throw std::invalid_argument("Format is invalid.");
  std::string& builder = GetStringBuilder();
  AppendComposite(builder, format, args, 2);
  return builder;
}

std::string TextFormatter::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1,
                                  const FormatArg& arg2) {
  const FormatArg* args[] = {&arg0, &arg1, &arg2};
  if (!format) throw std::invalid_argument("Format is invalid.");
  std::string& builder = GetStringBuilder();
  AppendComposite(builder, format, args, 3);
  return builder;
}

std::string TextFormatter::Format(const char* format, const std::vector<FormatArg>* args) {
  if (!format) throw std::invalid_argument("Format is invalid.");
  if (!args) throw std::invalid_argument("Args is invalid.");
  // AppendComposite takes an array of pointers, so the arguments are referred to and not copied.
  std::vector<const FormatArg*> pointers;
  pointers.reserve(args->size());
  for (const auto& a : *args) pointers.push_back(&a);
  std::string& builder = GetStringBuilder();
  AppendComposite(builder, format, pointers.data(), pointers.size());
  return builder;
}
