/*
 * Walks each root canvas of the world depth first and turns the objects that have a rect into a
 * flat JSON list, parents before their children. Corners go from world to screen space through the
 * root canvas, and rows are flipped to count from the top. Writing builds the document afresh,
 * puts it in a temporary file and renames that over the target, so a reader does not meet a
 * half-written dump.
 */
#include "app/dev/UiLayoutDump.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

using Json = nlohmann::ordered_json;

// Clamps first, so colours outside 0..1 stay within a byte, then rounds to nearest: 0.5 gives
// 127.5 and so 128.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Shown: active, and no canvas at or above it switched off.
bool Shown(const eng::SceneObject& object) {
  // Covers inactive ancestors too; the loop below then looks for a disabled canvas from the object
  // itself up to its topmost parent.
  if (!object.ActiveInHierarchy()) return false;
  for (const eng::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (const auto* canvas = t->Object().GetComponent<eng::Canvas>(); canvas && !canvas->Enabled()) return false;
  }
  return true;
}

// An object without a rect gets no entry, but its name still joins the path and its children are
// still visited.
void Visit(eng::SceneObject& object, eng::Canvas& root, const std::string& parentPath, int screenHeight,
           Json& out) {
  const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
  if (const auto* rect = object.GetComponent<eng::UiRect>()) {
    // Starts inverted, so the first corner replaces both bounds. Taking the extremes of the
    // corners gives an upright box even for a rotated element.
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool mapped = true;
    for (const glm::vec3& corner : rect->WorldCorners()) {
      glm::vec2 screen;
      // One corner that cannot be mapped is enough to leave "rect" out of the entry; the other
      // fields are still written.
      if (!root.WorldToScreen(corner, screen)) mapped = false;
      lo = glm::min(lo, screen);
      hi = glm::max(hi, screen);
    }
    Json e;
    e["path"] = path;
    if (mapped) {
      // Screen y runs upward here, so the top edge comes from hi.y: on a screen 960 high, hi.y =
      // 900 gives a top of 60.
      e["rect"] = {std::lround(lo.x), std::lround(screenHeight - hi.y), std::lround(hi.x - lo.x),
                   std::lround(hi.y - lo.y)};
    }
    // Hidden elements are listed as well, so a reader must test this flag before looking for them
    // in a picture.
    e["shown"] = Shown(object);
    if (const auto* text = object.GetComponent<eng::UiText>()) {
      e["graphic"] = "text";
      e["text"] = text->Text();
    } else if (object.GetComponent<eng::UiImage>()) {
      e["graphic"] = "image";
    } else if (object.GetComponent<eng::RawImage>()) {
      e["graphic"] = "raw";
    }
    if (const auto* graphic = object.GetComponent<eng::UiGraphic>()) {
      const glm::vec4 c = graphic->Color();
      e["color"] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    out.push_back(std::move(e));
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), root, path, screenHeight, out);
}

}  // namespace

Json UiLayoutDump::Build() {
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  Json doc;
  doc["screen"] = {screen.x, screen.y};
  Json elements = Json::array();
  for (eng::SceneObject* root : eng::World::Get().Roots()) {
    if (!root) continue;
    auto* canvas = root->GetComponent<eng::Canvas>();
    // Nested canvases are skipped here because the walk from their root reaches them.
    if (!canvas || !canvas->IsRoot()) continue;
    Visit(*root, *canvas, "", screen.y, elements);
  }
  doc["elements"] = std::move(elements);
  return doc;
}

bool UiLayoutDump::Write(const std::string& path, std::string* why) {
  const std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, which needs the contents flushed and,
    // on Windows, the file no longer open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (why) *why = "cannot write " + path;
      return false;
    }
    out << Build().dump(1) << "\n";
    if (!out) {
      if (why) *why = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The target could not be replaced, so the temporary file is removed instead of being left
    // beside it.
    std::filesystem::remove(temp, ec);
    if (why) *why = "cannot write " + path;
    return false;
  }
  return true;
}
