#pragma once
// The Chinese text table: its member "stringNodes" maps each English interface
// text to its Chinese text.
#include <map>
#include <string>

class I18nStrings {
 public:
  std::map<std::string, std::string> stringNodes;

  // The table in text; false with why when the text is not a JSON object with a
  // "stringNodes" object. Entries whose value is not a text are skipped (counted
  // in skipped).
  static bool Parse(const std::string& text, I18nStrings& out, std::string* why, int* skipped = nullptr);
};
