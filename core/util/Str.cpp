/*
 * Implements stateless string helpers that build and return new strings. Searches rest on
 * std::string::find, and an empty search text is mostly handled up front because find matches it
 * everywhere. Randomness and range clean-up come from UtilSet, argument errors from Guard.
 */
#include "core/util/Str.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "core/util/Guard.h"
#include "core/util/UtilSet.h"

namespace {
bool Wild(const char* p, const char* t) {
  if (!*p) return !*t;
  // The star is tested before literal characters, so it always acts as a wildcard. It tries to
  // match nothing first, then takes one more character at a time.
  if (*p == '*') return Wild(p + 1, t) || (*t && Wild(p, t + 1));
  return *t && *p == *t && Wild(p + 1, t + 1);
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool Str::Is(const std::string& pattern, const std::string& value) {
  // The plain comparison covers whole strings, while Wild stops at the first null byte.
  return pattern == value || Wild(pattern.c_str(), value.c_str());
}

std::string Str::AsteriskWildcard(const std::string& pattern) {
  std::string out = "^";
  for (char c : pattern) {
    if (c == '*') {
      // Characters special to regular expressions are escaped below and the ends are anchored, so
      // "a.b*" becomes "^a\.b.*?$".
      out += ".*?";
    } else if (std::string("\\^$.|?+()[]{}").find(c) != std::string::npos) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "$";
}

std::vector<std::string> Str::Split(const std::string& text, int length) {
  // A length of zero would never advance the loop below.
  Guard::Requires<ArgumentRangeError>(length > 0, "length must be above 0");
  std::vector<std::string> pieces;
  // The last piece may be shorter: "abcde" by 2 gives "ab", "cd", "e".
  for (size_t i = 0; i < text.size(); i += static_cast<size_t>(length)) pieces.push_back(text.substr(i, static_cast<size_t>(length)));
  return pieces;
}

std::string Str::Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string Str::Shuffle(const std::string& text, std::optional<int> seed) {
  std::string out = text;
  auto random = UtilSet::MakeRandom(seed);
  std::shuffle(out.begin(), out.end(), random);
  return out;
}

int Str::SubstringCount(const std::string& text, const std::string& part, int start, std::optional<int> length,
                        bool ignoreCase) {
  // An empty part would be found at the same place forever.
  if (part.empty()) return 0;
  // The lines below rely on this call to give length a value and to bring start inside the text.
  UtilSet::NormalizationPosition(static_cast<int>(text.size()), start, length);
  std::string range = text.substr(static_cast<size_t>(start), static_cast<size_t>(*length));
  std::string needle = part;
  if (ignoreCase) {
    range = Lower(range);
    needle = Lower(needle);
  }
  int count = 0;
  // Resumes behind each hit, so hits do not overlap: "aa" occurs twice in "aaaa".
  for (size_t at = range.find(needle); at != std::string::npos; at = range.find(needle, at + needle.size())) ++count;
  return count;
}

std::string Str::Reverse(const std::string& text) { return text.empty() ? text : UtilSet::Reverse(text); }

std::string Str::Pad(const std::string& str, int length, std::string padStr, PadTypes type) {
  // An empty fill text would keep the loop in fill from ever ending.
  if (padStr.empty()) padStr = " ";
  int missing = length - static_cast<int>(str.size());
  if (missing <= 0) return str;
  auto fill = [&](int n) {
    std::string out;
    while (static_cast<int>(out.size()) < n) out += padStr;
    // Whole repeats overshoot, so the surplus is cut off.
    return out.substr(0, static_cast<size_t>(n));
  };
  switch (type) {
    case PadTypes::Left:
      return fill(missing) + str;
    case PadTypes::Both:
      // An odd remainder goes to the right: "x" padded to 6 with "ab" becomes "abxaba".
      return fill(missing / 2) + str + fill(missing - missing / 2);
    case PadTypes::Right:
    default:
      return str + fill(missing);
  }
}

std::string Str::After(const std::string& text, const std::string& search) {
  size_t at = text.find(search);
  // Without a hit the whole text comes back, not an empty string.
  return at == std::string::npos ? text : text.substr(at + search.size());
}

bool Str::Contains(const std::string& text, const std::vector<std::string>& needles) {
  // Empty needles are skipped, as they would match any text.
  return std::any_of(needles.begin(), needles.end(),
                     [&](const std::string& n) { return !n.empty() && text.find(n) != std::string::npos; });
}

std::string Str::Replace(const std::vector<std::string>& matches, const std::string& replacement, std::string text) {
  for (const auto& match : matches) {
    if (match.empty()) continue;
    // Continues behind the inserted text, so replacing "a" with "aa" ends. Later matches do see
    // what earlier ones inserted.
    for (size_t at = text.find(match); at != std::string::npos; at = text.find(match, at + replacement.size())) {
      text.replace(at, match.size(), replacement);
    }
  }
  return text;
}

std::string Str::ReplaceFirst(const std::string& match, const std::string& replacement, const std::string& text) {
  // An empty match counts as not found and leaves the text unchanged.
  size_t at = match.empty() ? std::string::npos : text.find(match);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + replacement + text.substr(at + match.size());
}

std::string Str::ReplaceLast(const std::string& match, const std::string& replacement, const std::string& text) {
  size_t at = match.empty() ? std::string::npos : text.rfind(match);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + replacement + text.substr(at + match.size());
}

std::string Str::Random(int length, std::optional<int> seed) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  auto random = UtilSet::MakeRandom(seed);
  // Both bounds are inclusive, covering the 62 characters of the alphabet.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(alphabet[pick(random)]);
  return out;
}

std::string Str::Truncate(const std::string& text, int length, const std::string& separator, const std::string& ending) {
  if (length <= 0 || static_cast<int>(text.size()) <= length) return text;
  // The ending counts toward length. "hello big world" cut to 12 at " " keeps "hello big", backs
  // up to "hello" and returns "hello...". An ending longer than length is still added whole.
  int keep = std::max(length - static_cast<int>(ending.size()), 0);
  std::string cut = text.substr(0, static_cast<size_t>(keep));
  if (!separator.empty()) {
    size_t at = cut.rfind(separator);
    if (at != std::string::npos) cut = cut.substr(0, at);
  }
  return cut + ending;
}
