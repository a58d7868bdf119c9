/*
 * Declares static helpers without shared state that leave their arguments untouched and return new
 * strings. Lengths and positions count bytes, so a non-ASCII character in UTF-8 takes up more than
 * one.
 */
#pragma once
// String helpers in the manner of script strings (byte-wise, ordinal).
#include <optional>
#include <string>
#include <vector>

class Str {
 public:
  // Names the side that receives the fill.
  enum class PadTypes { Both = 0, Left = 1, Right = 2 };

  // Equal, or matching a pattern where "*" stands for any run.
  static bool Is(const std::string& pattern, const std::string& value);
  static std::string AsteriskWildcard(const std::string& pattern);  // the pattern as a regular expression
  // Throws ArgumentRangeError unless length is above 0; an empty text gives an empty list.
  static std::vector<std::string> Split(const std::string& text, int length);
  static std::string Repeat(const std::string& text, int n);
  static std::string Shuffle(const std::string& text, std::optional<int> seed = std::nullopt);
  static int SubstringCount(const std::string& text, const std::string& part, int start = 0,
                            std::optional<int> length = std::nullopt, bool ignoreCase = false);
  static std::string Reverse(const std::string& text);
  // Never shortens: a text already at or above length comes back as it is.
  static std::string Pad(const std::string& str, int length, std::string padStr = " ", PadTypes type = PadTypes::Right);
  static std::string After(const std::string& text, const std::string& search);
  static bool Contains(const std::string& text, const std::vector<std::string>& needles);
  // Matches are applied in list order, each to the result of the one before.
  static std::string Replace(const std::vector<std::string>& matches, const std::string& replacement, std::string text);
  static std::string ReplaceFirst(const std::string& match, const std::string& replacement, const std::string& text);
  static std::string ReplaceLast(const std::string& match, const std::string& replacement, const std::string& text);
  static std::string Random(int length, std::optional<int> seed = std::nullopt);
  // length is the limit including the ending; zero or less switches the cut off.
  static std::string Truncate(const std::string& text, int length, const std::string& separator = "",
                              const std::string& ending = "...");
};
