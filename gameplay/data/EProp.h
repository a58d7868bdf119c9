#pragma once
// Prop kinds; the name is the suffix of the prop keys in the preferences store.
#include <array>
#include <string>

enum class EProp : int { Tweezer = 0, Flatiron = 1, Theme = 2, Box = 3 };

inline constexpr std::array<EProp, 4> kAllProps = {EProp::Tweezer, EProp::Flatiron, EProp::Theme, EProp::Box};

inline std::string EnumName(EProp kind) {
  switch (kind) {
    case EProp::Tweezer: return "Tweezer";
    case EProp::Flatiron: return "Flatiron";
    case EProp::Theme: return "Theme";
    case EProp::Box: return "Box";
  }
  return std::to_string(static_cast<int>(kind));
}
