/*
 * Keeps one limit per shader name in a static map; the optional result tells an unset shader from
 * one whose stored limit is 0 or negative.
 */
#include "engine/render/ShaderLod.h"

#include <unordered_map>

namespace eng {
namespace {

std::unordered_map<std::string, int>& Levels() {
  static std::unordered_map<std::string, int> levels;
  return levels;
}

}  // namespace

void ShaderLod::SetMaximum(const std::string& shader, int lod) { Levels()[shader] = lod; }

std::optional<int> ShaderLod::Maximum(const std::string& shader) {
  auto it = Levels().find(shader);
  if (it == Levels().end()) return std::nullopt;
  return it->second;
}

void ShaderLod::Reset() { Levels().clear(); }

}  // namespace eng
