#pragma once
// Per-run state shared by the screens and the running game; never stored.
enum class ClickFrom : int { Library = 0, MyWork = 1, SeeAll = 2 };

class TempData {
 public:
  ClickFrom LastScrollRect = ClickFrom::Library;
  int LastSeeAllIndex = 0;
  float LastMyWorkOffsetY = 0;
  float LastSeeAllOffsetY = 0;
  bool IsSeeAllRectIsActive = false;
  int CurrentGameMapSize = 0;
  bool CanBackFromGame = false;
};
