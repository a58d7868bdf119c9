#pragma once
// A text asset: the file's bytes as text (UTF-8 as a rule, but any bytes are kept).
#include <string>

namespace eng {

struct TextAsset {
  std::string name;
  std::string text;
};

}  // namespace eng
