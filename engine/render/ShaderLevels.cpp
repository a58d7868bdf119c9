/*
 * Keeps one integer cap per shader name in a static map; a later set replaces the earlier, and
 * reading an unknown name adds no entry.
 */
#include "engine/render/ShaderLevels.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, int>& Levels() {
  static std::map<std::string, int> levels;
  return levels;
}
}  // namespace

void ShaderLevels::SetMaximumLOD(const std::string& shader, int level) { Levels()[shader] = level; }

int ShaderLevels::MaximumLOD(const std::string& shader) {
  const auto it = Levels().find(shader);
  return it == Levels().end() ? kNoCap : it->second;
}

void ShaderLevels::Reset() { Levels().clear(); }

}  // namespace eng
