#pragma once
// A vector picture as its SVG text; the board builder reads the shapes.
#include <string>

namespace eng {

struct VectorPicture {
  std::string name;
  std::string svg;
};

}  // namespace eng
