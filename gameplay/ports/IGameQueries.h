#pragma once
// What the running game answers to the board, its tiles, the tools and the
// world camera. The bead game (the play loop of one picture) implements it and
// registers itself in the service registry while it is held; with none
// registered the tiles, the tools and the camera's cast do nothing game-specific.
#include "gameplay/picture/PColor.h"

class TileGroup;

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

  // The picture in play is a daily picture.
  virtual bool IsCustom() const = 0;
  // The current content's colour, white when no content is current (the tweezer's bead).
  virtual ProtobufData::PColor GetCurrentColor() const = 0;
  // The current content's current group, none when no content is current.
  virtual const TileGroup* GetCurrentTileGroup() const = 0;
  // Daily pictures: the cursor of every content over cell (x, y).
  virtual void ShowRaycastHighlight(int x, int y) = 0;
};
