/*
 * Converts and adjusts colours, which are held as floats from 0 to 1 and turned into bytes only
 * for texture pixels. HSV changes go through RgbToHsv and HsvToRgb, and text goes through
 * TryParseHtmlString, which HexToColor wraps with a logged fallback.
 */
#include "gameplay/scene/ColorUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/base/Log.h"

namespace {

glm::vec4 FromColor32(eng::Color32 c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }
eng::Color32 ToColor32(const glm::vec4& c) {
  // Clamping comes first because a value outside 0 to 1 would not fit a byte. 0.5 gives 127.5,
  // which rounds to 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Hue is returned as 0 to 1 rather than degrees. Grey has no hue and gets 0; black also gets
// saturation 0, which avoids dividing by zero.
glm::vec3 RgbToHsv(const glm::vec3& c) {
  const float maxC = std::max({c.r, c.g, c.b});
  const float minC = std::min({c.r, c.g, c.b});
  const float delta = maxC - minC;
  float h = 0.0f;
  if (delta > 0.0f) {
    if (maxC == c.r) {
      h = std::fmod((c.g - c.b) / delta, 6.0f);
    } else if (maxC == c.g) {
      h = (c.b - c.r) / delta + 2.0f;
    } else {
      h = (c.r - c.g) / delta + 4.0f;
    }
    h /= 6.0f;
    // Hues between magenta and red come out negative: magenta gives -1 / 6, which wraps to about
    // 0.833.
    if (h < 0.0f) h += 1.0f;
  }
  const float s = maxC > 0.0f ? delta / maxC : 0.0f;
  return {h, s, maxC};
}

glm::vec3 HsvToRgb(const glm::vec3& hsv) {
  const float h = hsv.x * 6.0f, s = std::clamp(hsv.y, 0.0f, 1.0f), v = std::clamp(hsv.z, 0.0f, 1.0f);
  // The remainder brings hue 1 back to sector 0, so it gives red just as hue 0 does.
  const int i = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

glm::vec4 ColorUtil::GetFitAlpha(const glm::vec4& color, float alpha) {
  // A fully clear colour also loses its red, green and blue.
  if (color.a == 0.0f) return glm::vec4(0.0f);
  return glm::vec4(color.r, color.g, color.b, color.a * alpha);
}

glm::vec4 ColorUtil::GetFitGray(const glm::vec4& color) {
  if (color.a == 0.0f) return glm::vec4(0.0f);
  // The weighted brightness is then mapped onto the range min_g to max_g, given in byte units,
  // hence the division by 255.
  const float level = gray.r * color.r + gray.g * color.g + gray.b * color.b;
  const float g = (min_g + level * (max_g - min_g)) / 255.0f;
  return {g, g, g, color.a};
}

// Appends each distinct source colour to colors in order of first appearance, row by row, and does
// not clear the list first. The search is linear, so it suits pictures with few colours.
std::shared_ptr<eng::Texture> ColorUtil::GetGrayTex(const eng::Texture& texture, std::vector<glm::vec4>& colors) {
  auto out = eng::Texture::Create(texture.Width(), texture.Height());
  out->SetWrap(eng::WrapMode::Clamp);
  out->SetFilter(eng::FilterMode::Point);
  std::vector<eng::Color32> seen;
  std::vector<eng::Color32> pixels(texture.Pixels().size());
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) {
      const eng::Color32 c = texture.GetPixel(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
        seen.push_back(c);
        colors.push_back(FromColor32(c));
      }
      glm::vec4 g = GetFitGray(FromColor32(c));
      // Replaces the source alpha, so the whole grey picture has the same half transparency.
      g.a = 0.5f;
      pixels[static_cast<size_t>(y) * texture.Width() + x] = ToColor32(g);
    }
  }
  out->SetPixels(pixels);
  return out;
}

glm::vec4 ColorUtil::AdjustHSV(const glm::vec4& color) {
  glm::vec3 hsv = RgbToHsv(glm::vec3(color));
  hsv.y += 0.03f;
  // The results may leave 0 to 1; HsvToRgb clamps them. Pure blue becomes (0, 0, 0.8), and a value
  // below 0.2 becomes black.
  hsv.z -= 0.2f;
  return glm::vec4(HsvToRgb(hsv), color.a);
}

// Accepts a colour name in any case, or # with 3, 4, 6 or 8 hex digits. On failure out is left
// untouched.
bool ColorUtil::TryParseHtmlString(const std::string& text, glm::vec4& out) {
  static const std::map<std::string, glm::vec4> names = {
      {"red", {1, 0, 0, 1}},     {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},  {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},   {"yellow", {1, 1, 0, 1}}, {"cyan", {0, 1, 1, 1}},  {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (auto it = names.find(lower); it != names.end()) {
    out = it->second;
    return true;
  }
  if (text.size() < 2 || text[0] != '#') return false;
  const std::string hex = text.substr(1);
  for (char ch : hex) {
    // Checking all digits here lets the helpers below use HexDigit without meeting its -1.
    if (HexDigit(ch) < 0) return false;
  }
  auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
  // Multiplying by 17 doubles the digit: 8 gives 136, the same as 88 in hex.
  auto single = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
  switch (hex.size()) {
    case 3: out = {single(0), single(1), single(2), 1.0f}; return true;
    case 4: out = {single(0), single(1), single(2), single(3)}; return true;
    case 6: out = {pair(0), pair(2), pair(4), 1.0f}; return true;
    case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
    default: return false;
  }
}

// Always returns a usable colour: text that cannot be parsed is logged and gives opaque black.
glm::vec4 ColorUtil::HexToColor(const std::string& text) {
  glm::vec4 c(0.0f, 0.0f, 0.0f, 1.0f);
  if (!TryParseHtmlString(text, c)) {
    static auto log = eng::GetLogger("ColorUtil");
    log->warn("not a colour: {}", text);
    return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  return c;
}
