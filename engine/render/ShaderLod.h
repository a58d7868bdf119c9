#pragma once
// The highest level of detail each shader may draw at, by shader name (a
// tester's switch between the planar shadow's passes); unset means no limit.
#include <optional>
#include <string>

namespace eng {

class ShaderLod {
 public:
  static void SetMaximum(const std::string& shader, int lod);
  static std::optional<int> Maximum(const std::string& shader);
  static void Reset();
};

}  // namespace eng
