#pragma once
// A pack version: two to four dot-separated non-negative integers
// (major.minor[.build[.revision]]). A missing component ranks below any present
// one, so 1.0 is lower than 1.0.0.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ContentVersion {
 public:
  ContentVersion() = default;  // 0.0.0.0, a pack without a store entry

  // None for a text that is not a version value.
  static std::optional<ContentVersion> TryParse(std::string_view text);
  // Throws std::invalid_argument for a text that is not a version value.
  static ContentVersion Parse(std::string_view text);

  std::string ToString() const;
  int ComponentCount() const { return count_; }

  std::strong_ordering operator<=>(const ContentVersion& other) const;
  bool operator==(const ContentVersion& other) const { return (*this <=> other) == 0; }

 private:
  std::array<int64_t, 4> parts_{0, 0, 0, 0};
  int count_ = 4;
};
