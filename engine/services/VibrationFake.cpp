/*
 * Records patterns by name and counts recorded calls.
 */
#include "engine/services/VibrationFake.h"

#include <algorithm>

namespace eng {

void VibrationFake::VibratePattern(VibrationPattern pattern) {
  switch (pattern) {
    case VibrationPattern::Pop: calls_.push_back("pop"); break;
    case VibrationPattern::Nope: calls_.push_back("nope"); break;
    case VibrationPattern::Peek: calls_.push_back("peek"); break;
  }
}

// Matches the whole text: "ms:20" counts only 20 ms requests, and "ms" counts none.
int VibrationFake::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace eng
