#pragma once
// What the running game answers to the board and its tiles. The bead game (the
// play loop of one picture) implements it and registers itself in the service registry
// while it is held; with none registered the tiles do nothing.
class IGameQueries {
 public:
  virtual ~IGameQueries() = default;
  // The held game is the bead game (game type 0).
  virtual bool IsBeadGame() const = 0;
  // The current content's group and colour in play (-1 when no content is current).
  virtual int GetCurrentGroup() const = 0;
  virtual int GetCurrentColorIndex() const = 0;
  // Daily pictures: true while placing, false while removing.
  virtual bool IsEditMode() const = 0;
  // The game's save with the finished group and colour (the board passes -1, -1).
  virtual void SaveData(int finishedGroup, int selectedColor) = 0;
  // The play loop's step once a board has no group left: next content or the ironing.
  virtual void BeginMoveToGroupCenter() = 0;
  // Hides the daily cursor of every content (after a daily removal).
  virtual void HideRaycastHighlight() = 0;
};
