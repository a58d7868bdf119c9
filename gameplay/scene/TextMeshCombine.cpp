/*
 * Turns registered texts into a single mesh with one quad per glyph. Regist collects the texts,
 * then StartCombine asks the glyph source for each character's corners and carries the quads from
 * their object's space into this component's space before merging. Without a glyph source it
 * returns 0 and leaves filter as it was.
 */
#include "gameplay/scene/TextMeshCombine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

PIXOLET_REGISTER_COMPONENT(TextMeshCombine, "TextMeshCombine");

namespace {
auto Log() {
  static auto log = eng::GetLogger("TextMeshCombine");
  return log;
}
}  // namespace

void TextMeshCombine::Regist(const std::string& text, eng::SceneObject* object) {
  auto same = [object](const TextMeshEntry& e) { return e.object == object; };
  // The object alone decides what is a duplicate: a second call with another text is dropped and
  // the first text stays.
  if (!object || std::any_of(textMeshes.begin(), textMeshes.end(), same)) return;
  textMeshes.push_back({text, object});
}

int TextMeshCombine::StartCombine() {
  if (!glyphs_) {
    Log()->warn("no font {} yet: {} texts not combined", kFontName, textMeshes.size());
    return 0;
  }
  std::vector<eng::Mesh::CombineEntry> entries;
  const glm::mat4 toLocal = GetTransform().WorldToLocal();
  for (const auto& entry : textMeshes) {
    if (!entry.object || entry.object->IsDestroyed()) continue;
    // The pen starts again at the origin for each text and is handed over by reference, so the
    // glyph source can advance it.
    glm::vec2 pen(0.0f);
    for (unsigned char ch : entry.text) {
      GlyphQuad g;
      if (!glyphs_(ch, pen, g)) continue;
      auto quad = std::make_shared<eng::Mesh>("glyph");
      quad->SetVertices({{g.min.x, g.min.y, 0}, {g.max.x, g.max.y, 0}, {g.max.x, g.min.y, 0}, {g.min.x, g.max.y, 0}});
      quad->SetUvs({g.uvBottomLeft, g.uvTopRight, g.uvBottomRight, g.uvTopLeft});
      quad->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
      // Both triangles share the diagonal from bottom left to top right and wind the same way.
      quad->SetIndices({0, 1, 2, 0, 3, 1});
      entries.push_back({quad, toLocal * entry.object->GetTransform().LocalToWorld(), -1});
    }
  }
  filter = eng::Mesh::Combine(entries, true, "666");
  Log()->info("combined {} character quads", entries.size());
  return static_cast<int>(entries.size());
}
