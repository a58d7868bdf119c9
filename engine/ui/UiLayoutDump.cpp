/*
 * Turns the laid out canvases into a JSON record and can save it to disk. DumpLayout takes the
 * layers in draw order, skips graphics that are gone, inactive or without a screen rect, and adds
 * an element for each of the others. It then climbs the element's transform parents twice, once
 * for switched off canvases and once for masks. Nothing is laid out first, so the rects are those
 * of the last layout pass.
 */
#include "engine/ui/UiLayoutDump.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreenRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace eng {

namespace {
const char* KindOf(const UiGraphic& g) {
  if (dynamic_cast<const UiText*>(&g)) return "text";
  if (dynamic_cast<const UiImage*>(&g)) return "image";
  if (dynamic_cast<const RawImage*>(&g)) return "raw image";
  if (dynamic_cast<const UiParticles*>(&g)) return "particles";
  return "graphic";
}
}  // namespace

// The climb goes from the object to the root, so the chain is read backwards to put the root's
// name first.
std::string PathOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) chain.push_back(&t->Object());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += "/";
    path += (*it)->Name();
  }
  return path;
}

json::Json DumpLayout() {
  const glm::ivec2 screen = RenderSystem::Get().ScreenSize();
  json::Json elements = json::Json::array();
  int fallback = 0, missing = 0, order = 0;
  for (const UiLayer* layer : UiSystem::Get().LayersInDrawOrder()) {
    for (const Ref<UiGraphic>& ref : layer->graphics) {
      UiGraphic* g = ref.Get();
      if (!g || !g->IsActiveAndEnabled()) continue;
      const SceneObject& o = g->Object();
      const auto rect = ScreenRectOf(o);
      if (!rect) continue;
      glm::vec4 colour = g->Color();
      // The colour reported includes the fade of the groups, so it can differ from the graphic's
      // own Color().
      colour.a *= GroupAlphaOf(o);
      Canvas* canvas = CanvasOf(o);
      // Screen rects have y up, so the top row is the screen height less the rect's upper edge: on
      // a screen 960 high, a rect from y 100 with height 50 gives 960 - 150 = 810. The order
      // number is taken only here, so skipped graphics leave no gaps in it.
      json::Json e = {{"path", PathOf(o)},
                      {"kind", KindOf(*g)},
                      {"canvas", canvas ? canvas->RootCanvas()->Object().Name() : ""},
                      {"order", order++},
                      {"rect", {rect->min.x, screen.y - rect->Max().y, rect->size.x, rect->size.y}},
                      {"color", kit::HexOf(colour)}};
      // Shown: no canvas at or above it switched off (the graphic itself is active and enabled).
      bool shown = true;
      for (const Transform* t = &o.GetTransform(); t && shown; t = t->Parent()) {
        if (const auto* c = t->Object().GetComponent<Canvas>(); c && !c->Enabled()) shown = false;
      }
      e["shown"] = shown;
      // Under masks: the part left inside all of them.
      RectBox visible = *rect;
      bool masked = false;
      // Starts at the parent, so a mask on the graphic's own object doesn't cut it.
      for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) {
        const RectMask* mask = t->Object().GetComponent<RectMask>();
        if (!mask || !mask->Enabled()) continue;
        if (const auto maskRect = ScreenRectOf(t->Object())) {
          visible = visible.Intersect(*maskRect);
          masked = true;
        }
      }
      if (masked) e["visible"] = {visible.min.x, screen.y - visible.Max().y, visible.size.x, visible.size.y};
      if (const auto* text = dynamic_cast<const UiText*>(g)) {
        // The text is laid out again at its rect's width to count glyphs. Texts that are not shown
        // count towards the totals as well.
        const UiText::Layout layout = text->LayOut(text->Rect() ? text->Rect()->Size().x : 0);
        e["text"] = text->Text();
        e["fallbackGlyphs"] = layout.fallbackGlyphs;
        e["missingGlyphs"] = layout.missingGlyphs;
        fallback += layout.fallbackGlyphs;
        missing += layout.missingGlyphs;
      }
      elements.push_back(std::move(e));
    }
  }
  return {{"screen", {screen.x, screen.y}}, {"elements", elements}, {"glyphs", {{"fallback", fallback}, {"missing", missing}}}};
}

bool WriteLayoutDump(const std::string& path, std::string* error) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << DumpLayout().dump(1) << "\n";
    if (!out) {
      if (error) *error = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + ": " + ec.message();
    // The removal reuses ec, so the message above has to be built before it.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace eng
