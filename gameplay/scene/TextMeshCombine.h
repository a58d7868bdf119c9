#pragma once
// Merges registered 3D texts into one mesh "666": one quad per character with
// the glyph's texture corners. Glyphs come from the dynamic font
// "LiberationSans" at size 43 once the canvas layer brings fonts; until then
// a glyph source can be handed in. Nothing in the game calls it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/singleton/Singleton.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {
class SceneObject;
}

// A registered 3D text: its characters and the object that places it.
struct TextMeshEntry {
  std::string text;
  eng::SceneObject* object = nullptr;
};

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};  // vertex corners in the text's plane
  glm::vec2 uvBottomLeft{0.0f}, uvTopRight{1.0f}, uvBottomRight{1.0f, 0.0f}, uvTopLeft{0.0f, 1.0f};
};

class TextMeshCombine : public Singleton<TextMeshCombine> {
 public:
  static constexpr const char* kFontName = "LiberationSans";
  static constexpr int kFontSize = 43;
  // Glyph of one character at a pen position; false when the font lacks it.
  using GlyphSource = std::function<bool(char32_t ch, glm::vec2& pen, GlyphQuad& out)>;

  std::shared_ptr<eng::Mesh> filter;
  std::shared_ptr<eng::Material> renderer;  // the font's material
  std::vector<TextMeshEntry> textMeshes;

  void SetGlyphSource(GlyphSource source) { glyphs_ = std::move(source); }
  // Adds a text once (by object).
  void Regist(const std::string& text, eng::SceneObject* object);
  // Returns the number of quads combined (0 without a glyph source).
  int StartCombine();

 private:
  GlyphSource glyphs_;
};
