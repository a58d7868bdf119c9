/*
 * Parses, prints and orders versions. TryParse does all the validation and keeps the number of
 * components, which ToString needs to print no more than was given and the comparison needs to
 * rank versions of different length.
 */
#include "core/content/ContentVersion.h"

#include <stdexcept>

std::optional<ContentVersion> ContentVersion::TryParse(std::string_view text) {
  ContentVersion v;
  v.parts_ = {0, 0, 0, 0};
  int count = 0;
  size_t pos = 0;
  while (true) {
    size_t dot = text.find('.', pos);
    std::string_view part = text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    // Nine digits at most keep the value well inside int64_t. The empty test refuses "", "1..2"
    // and "1.2."; the count test stops a fifth component before it is written past the array.
    if (part.empty() || part.size() > 9 || count == 4) return std::nullopt;
    int64_t value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    v.parts_[count++] = value;
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (count < 2) return std::nullopt;
  v.count_ = count;
  return v;
}

ContentVersion ContentVersion::Parse(std::string_view text) {
  auto v = TryParse(text);
  if (!v) throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
  return *v;
}

std::string ContentVersion::ToString() const {
  std::string text;
  for (int i = 0; i < count_; ++i) {
    if (i) text += '.';
    text += std::to_string(parts_[i]);
  }
  return text;
}

std::strong_ordering ContentVersion::operator<=>(const ContentVersion& other) const {
  for (int i = 0; i < 4; ++i) {
    bool mine = i < count_, theirs = i < other.count_;
    // 1.2 and 1.2.0 tie on two parts, then only one has a third, so 1.2.0 is greater.
    if (mine != theirs) return mine ? std::strong_ordering::greater : std::strong_ordering::less;
    if (!mine) return std::strong_ordering::equal;
    if (auto c = parts_[i] <=> other.parts_[i]; c != 0) return c;
  }
  return std::strong_ordering::equal;
}
