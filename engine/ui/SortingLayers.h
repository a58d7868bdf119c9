#pragma once
// The named sorting layers, bottom first: what draws on a later layer draws
// over everything of an earlier one, whatever the orders inside them. The
// start-up shell may set the game's list; "Default" is always the first.
#include <string>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // The rank of a name; an unknown name is logged once and ranks as "Default".
  static int Rank(const std::string& name);
};

}  // namespace eng
