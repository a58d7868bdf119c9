#pragma once
// The maximum detail level stored per shader (by name), as a quality setting
// leaves it: a material whose shader is capped below what it asks for draws its
// cheaper form. Unset shaders have no cap (-1). Main thread only.
#include <string>

namespace eng {

class ShaderLevels {
 public:
  static constexpr int kNoCap = -1;
  static void SetMaximumLOD(const std::string& shader, int level);
  static int MaximumLOD(const std::string& shader);
  // Every cap forgotten (tests).
  static void Reset();
};

}  // namespace eng
