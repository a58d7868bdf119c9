/*
 * Tells tablets from phones by screen shape and turns a design width into columns, gaps and a left
 * inset.
 */
#include "ui/home/HomeGrid.h"

#include <cmath>

bool HomeGrid::IsPad(glm::ivec2 screen) {
  if (screen.x <= 0) return false;
  return static_cast<float>(screen.y) / static_cast<float>(screen.x) < kPadRatio;
}

HomeGridShape HomeGrid::ShapeFor(bool isPad, float designWidth) {
  HomeGridShape shape;
  if (isPad) {
    shape.columns = 3;
    // Three 470 cells and two 60 gaps take 1530, so a design width of 1640 leaves 55 on the left.
    shape.leftInset = static_cast<int>(std::trunc((designWidth - 1410.0f - 120.0f) / 2.0f));
    shape.spacing = {60, 37};
  } else {
    shape.columns = 2;
    shape.leftInset = static_cast<int>(std::trunc((designWidth - 940.0f - 40.0f) / 2.0f));
    shape.spacing = {40, 25};
  }
  return shape;
}
