/*
 * Lays out a line of text as quads from a glyph atlas. Each update requests the characters first
 * and then compares the atlas's version and page count with those last seen; only a change
 * triggers a rebuild, which replaces all three arrays.
 */
#include "app/dev/scenes/GLTest.h"

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GLTest");
  return log;
}
}  // namespace

void GLTest::OnUpdate() {
  eng::GlyphAtlas* atlas = eng::FontLibrary::Get().Atlas(kFont, kFontSize, 0, true);
  if (!atlas) return;
  for (unsigned char c : text) atlas->Get(c);  // asks for the characters, as a font request does
  const auto& page = atlas->FirstPage();
  const uint64_t version = page ? page->Version() : 0;
  if (version == seenVersion_ && atlas->PageCount() == seenPages_) return;
  seenVersion_ = version;
  seenPages_ = atlas->PageCount();
  Rebuild();
}

// Uses the atlas without a null test, so call it only after OnUpdate has found one.
void GLTest::Rebuild() {
  eng::GlyphAtlas* atlas = eng::FontLibrary::Get().Atlas(kFont, kFontSize, 0, true);
  corners.clear();
  uvs.clear();
  indices.clear();
  float x = 0;
  for (unsigned char c : text) {
    const eng::Glyph& g = atlas->Get(c);
    // Taken before the corners are added. The second character has base 4 and the indices 4, 5, 6,
    // 6, 7, 4: two triangles sharing a diagonal.
    const auto base = static_cast<uint32_t>(corners.size());
    corners.insert(corners.end(), {{x, 0, 0}, {x, g.size.y, 0}, {x + g.size.x, g.size.y, 0}, {x + g.size.x, 0, 0}});
    uvs.insert(uvs.end(), {{g.uvLo.x, g.uvLo.y}, {g.uvLo.x, g.uvHi.y}, {g.uvHi.x, g.uvHi.y}, {g.uvHi.x, g.uvLo.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    x += g.advance;
  }
  ++rebuilds;
  Log()->info("rebuilt {} characters, {} wide", text.size(), x);
}

void GLTest::Open() {
  TestSceneKit kit("GLTest");
  kit.Label("Note", "builds glyph quads from a system font (see the log)");
  kit.Root()->AddComponent<GLTest>();
}
