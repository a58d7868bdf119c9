#pragma once
// The in-memory picture handed to the board: its size and its palette. A colour
// index anywhere on the board is an index into ColorTypes.
#include <vector>

#include "gameplay/picture/PColor.h"

namespace ProtobufData {

struct PPicture {
  int Index = 0;
  int Width = 0;
  int Height = 0;
  std::vector<PColor> ColorTypes;

  // The first entry equal to c, or -1.
  int IndexOf(const PColor& c) const;
};

}  // namespace ProtobufData
