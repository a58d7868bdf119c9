#pragma once
// Test scene: asks a system font ("Helvetica", 160 pixels; the default font
// stands in where it is missing) for the glyphs of its text every frame and
// rebuilds a quad per character (four corners, four texture coordinates, six
// indices, advancing by each glyph's advance) whenever the font's texture changed.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class GLTest : public eng::Component {
 public:
  static constexpr const char* kFont = "Helvetica";
  static constexpr int kFontSize = 160;
  static void Open();

  std::string text = "Pixolet GL";
  std::vector<glm::vec3> corners;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  int rebuilds = 0;

  void OnUpdate() override;

 private:
  void Rebuild();
  uint64_t seenVersion_ = 0;
  size_t seenPages_ = 0;
};
