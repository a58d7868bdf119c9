#pragma once
// Per-run state shared by the screens and the running game; never stored. The
// map size at the start of the picture is read from the run record.
enum class ClickFrom : int { Library = 0, MyWork = 1, SeeAll = 2 };

class TempData {
 public:
  ClickFrom LastScrollRect = ClickFrom::Library;
  int LastSeeAllIndex = 0;
  float LastMyWorkOffsetY = 0;
  float LastSeeAllOffsetY = 0;
  bool IsSeeAllRectIsActive = false;
  bool CanBackFromGame = false;

  int CurrentGameMapSize() const;
};
