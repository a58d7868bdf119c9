#pragma once
// The home grid's shape for a design width: tablets (screen height / width
// below 1.4) three columns of 470-wide cells, phones two, centred by the left
// inset, with their spacing.
#include <glm/glm.hpp>

struct HomeGridShape {
  int columns = 2;
  int leftInset = 0;
  glm::vec2 spacing{40, 25};
};

class HomeGrid {
 public:
  static constexpr float kCellWidth = 470;
  static constexpr float kCellHeight = 620;
  static constexpr float kPadRatio = 1.4f;

  static bool IsPad(glm::ivec2 screen);
  static HomeGridShape ShapeFor(bool isPad, float designWidth);
};
