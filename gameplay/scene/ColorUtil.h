#pragma once
// Colour operations of the board and the skins. Colours are RGBA in 0..1.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

class ColorUtil {
 public:
  static constexpr glm::vec4 gray{0.299f, 0.587f, 0.114f, 1.0f};
  static constexpr float min_g = 70.0f;
  static constexpr float max_g = 224.0f;

  // Transparent for a transparent colour, else its alpha times alpha.
  static glm::vec4 GetFitAlpha(const glm::vec4& color, float alpha);
  // The grey the board shows for a colour not yet placed, between 70 and 224.
  static glm::vec4 GetFitGray(const glm::vec4& color);
  // A grey copy at half alpha (clamped, point-filtered); every distinct pixel
  // colour, bottom row first, goes to colors in first-seen order.
  static std::shared_ptr<eng::Texture> GetGrayTex(const eng::Texture& texture, std::vector<glm::vec4>& colors);
  // Same hue, saturation + 0.03, value - 0.2.
  static glm::vec4 AdjustHSV(const glm::vec4& color);
  static float GetGray(const glm::vec4& color) { return (color.r + color.g + color.b) / 3.0f; }
  // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a few colour names; opaque black
  // for anything else (logged), like the engine's parser answering false.
  static glm::vec4 HexToColor(const std::string& text);
  static bool TryParseHtmlString(const std::string& text, glm::vec4& out);
};
