/*
 * Converts event parameters for the native logger, taking each number through decimal text to a
 * double.
 */
#include "sdk/logger/SdkUtilsAndroid.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/util/TextFormatter.h"

namespace ZoLogger {
namespace {

// The Double of a number's decimal text, parsed locale-free.
double DoubleOfText(const std::string& text) {
  // from_chars leaves its output untouched when it fails, so text that can't be read gives NaN and
  // not zero.
  double out = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

}  // namespace

eng::NativeLoggerValue SdkUtilsAndroid::ConvertValue(const LoggerValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<int>(&value)) return DoubleOfText(TextFormatter::FormatValue(*i, ""));
  if (const auto* f = std::get_if<float>(&value)) {
    // Infinities and NaN skip the trip through text and are only widened.
    if (!std::isfinite(*f)) return static_cast<double>(*f);
    // Widening 0.1f directly would give about 0.10000000149; reading its short decimal text gives
    // 0.1.
    return DoubleOfText(TextFormatter::FormatValue(*f, ""));
  }
  const double d = std::get<double>(value);
  if (!std::isfinite(d)) return d;
  return DoubleOfText(TextFormatter::FormatValue(d, ""));
}

eng::NativeLoggerMap SdkUtilsAndroid::ConvertDictionaryToJavaMap(const LoggerParams* dictionary) {
  eng::NativeLoggerMap map;
  if (!dictionary) return map;
  map.reserve(dictionary->size());
  // Repeated keys are not merged here; each entry is appended.
  for (const auto& [key, value] : *dictionary) map.emplace_back(key, ConvertValue(value));
  return map;
}

}  // namespace ZoLogger
