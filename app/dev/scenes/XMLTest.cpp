/*
 * Turns the rects of an XML string into coloured UI objects. Read parses the text, drops rects
 * without a six-digit hex fill through ParseColour, splits transforms through Groups and returns
 * placements with y already flipped for the UI. OnStart then makes one object per placement, as a
 * sibling of the template. Open has to fill xml and spriteTemplate before OnStart runs, because
 * both are read there once. OnUpdate stands apart from this path and turns the template, not the
 * copies.
 */
#include "app/dev/scenes/XMLTest.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSpaceKey = ' ';  // SDL's key code of the space bar is its character

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("XMLTest");
  return log;
}

// The scene's own sample: a few rects, one turned by a matrix, one by rotate and translate.
constexpr const char* kSample = R"xml(<svg width="400" height="400">
  <rect x="20" y="20" width="120" height="80" fill="#E5484D"/>
  <rect x="180" y="40" width="60" height="60" fill="#FFC53D" transform="matrix(0.7071 0.7071 -0.7071 0.7071 40 -20)"/>
  <rect x="60" y="200" width="200" height="40" fill="#3D8BFF" transform="rotate(15 0 0) translate(10 20)"/>
  <rect x="300" y="300" width="50" height="50" fill="none"/>
</svg>)xml";

// Takes exactly "#RRGGBB" and leaves out untouched on failure. "#E5484D" gives red 0xE5 = 229, so
// 229 / 255, about 0.90, with alpha fixed at 1; "none" fails the length test.
bool ParseColour(const std::string& text, glm::vec4& out) {
  unsigned r = 0, g = 0, b = 0;
  if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
  out = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
  return true;
}

// "name(1 2 3) other(4 5)": each group's name and numbers.
struct Group {
  std::string name;
  std::vector<float> values;
};
// Scans from one closing bracket to the next and stops at the first group that lacks a bracket,
// keeping those already read. In "rotate(15 0 0) translate(10 20)" the second pass begins at "
// translate", which is trimmed to "translate" with values 10 and 20.
std::vector<Group> Groups(const std::string& text) {
  std::vector<Group> out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find('(', at), close = text.find(')', open == std::string::npos ? at : open);
    if (open == std::string::npos || close == std::string::npos) break;
    Group g;
    std::string name = text.substr(at, open - at);
    // With nothing but separators before the bracket, find_first_not_of gives npos and the whole
    // text is erased; the line below then wraps npos + 1 to 0 and yields an empty name.
    name.erase(0, name.find_first_not_of(" ,"));
    g.name = name.substr(0, name.find_last_not_of(' ') + 1);
    std::string inner = text.substr(open + 1, close - open - 1);
    // Commas become spaces so that one stream loop reads both "1,2" and "1 2"; the loop ends at
    // the first text that is not a number.
    for (char& c : inner) c = c == ',' ? ' ' : c;
    std::istringstream in(inner);
    for (float v; in >> v;) g.values.push_back(v);
    out.push_back(std::move(g));
    at = close + 1;
  }
  return out;
}

}  // namespace

std::vector<XMLTest::Placed> XMLTest::Read(const std::string& xml) {
  std::vector<Placed> out;
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) {
    Log()->error("the XML text does not parse");
    return out;
  }
  for (const pugi::xpath_node& node : doc.select_nodes("//rect")) {
    const pugi::xml_node rect = node.node();
    Placed p;
    // A missing fill counts as "none", so such a rect is skipped just like an explicitly unfilled
    // one.
    if (!ParseColour(rect.attribute("fill").as_string("none"), p.colour)) continue;
    // The text's y grows downwards and the UI's upwards, hence the minus. Missing attributes read
    // as 0.
    p.position = {rect.attribute("x").as_float(), -rect.attribute("y").as_float()};
    p.size = {rect.attribute("width").as_float(), rect.attribute("height").as_float()};
    const std::vector<Group> groups = Groups(rect.attribute("transform").as_string(""));
    if (groups.size() == 1 && groups[0].values.size() == 6) {
      // matrix(a b c d e f): x scale, y skew, x skew, y scale, offset.
      const auto& m = groups[0].values;
      // The offset's y is flipped like the position's: the sample's second rect goes from (180,
      // -40) by (40, 20) to (220, -20).
      p.position += glm::vec2(m[4], -m[5]);
      p.degrees = std::atan(m[2] / (m[3] == 0.0f ? 1e-6f : m[3])) * 180.0f / kPi + (m[0] <= 0.0f ? 180.0f : 0.0f);
    } else if (groups.size() >= 2) {
      // The groups are combined without regard to their order: the offset is added as it stands,
      // not turned by the rotation. The sample's third rect gets 15 degrees and moves from (60,
      // -200) to (70, -220).
      for (const Group& g : groups) {
        if (g.name == "rotate" && !g.values.empty()) p.degrees = g.values[0];
        if (g.name == "translate" && g.values.size() >= 2) p.position += glm::vec2(g.values[0], -g.values[1]);
      }
    }
    out.push_back(p);
  }
  return out;
}

void XMLTest::OnStart() {
  eng::SceneObject* tmpl = spriteTemplate.Get();
  if (!tmpl) return;
  for (const Placed& p : Read(xml)) {
    eng::SceneObject* copy = eng::SceneObject::Create("Rect", tmpl->GetTransform().Parent() ? &tmpl->GetTransform().Parent()->Object() : nullptr);
    auto* r = copy->AddComponent<eng::UiRect>();
    // Anchor and pivot both sit at the top left corner, so a placement's (x, -y) is measured from
    // the parent's top left, as in the text.
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetAnchoredPosition(p.position);
    r->SetSizeDelta(p.size);
    // Flipping y also reverses the sense of a turn, so rotate(15) becomes -15 degrees about z.
    copy->GetTransform().SetLocalRotation(glm::angleAxis(-p.degrees * kPi / 180.0f, glm::vec3(0, 0, 1)));
    copy->AddComponent<eng::UiImage>()->SetColor(p.colour);
    copies.emplace_back(copy);
  }
  Log()->info("{} rects placed", copies.size());
}

void XMLTest::OnUpdate() {
  // The held state is kept between frames and changed just by key events; with several space
  // events in one frame the last one counts.
  for (const eng::KeyEvent& k : eng::Input::Get().Keys()) {
    if (k.key == kSpaceKey) spaceHeld_ = k.down;
  }
  eng::SceneObject* tmpl = spriteTemplate.Get();
  if (!spaceHeld_ || !tmpl) return;
  // The step is in radians and scales with the frame time: 0.02 seconds gives 50 * 0.02 = 1
  // degree, about 0.0175.
  const float step = kTurnDegreesPerSecond * static_cast<float>(eng::Clock::Get().DeltaTime()) * kPi / 180.0f;
  eng::Transform& t = tmpl->GetTransform();
  t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(step, glm::vec3(0, 0, 1)));
}

void XMLTest::Open() {
  TestSceneKit kit("XMLTest");
  kit.Label("Note", "rects of an SVG-like text; hold space to turn the template");
  eng::SceneObject* board = eng::SceneObject::Create("Board", kit.Root());
  auto* area = board->AddComponent<eng::UiRect>();
  area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The same 400 by 400 as the sample's svg element, so one unit of the text is one unit on the
  // board.
  area->SetSizeDelta({400, 400});
  area->SetAnchoredPosition({0, -200});
  board->AddComponent<eng::UiImage>()->SetColor({1, 1, 1, 1});
  eng::SceneObject* tmpl = eng::SceneObject::Create("Template", board);
  auto* tr = tmpl->AddComponent<eng::UiRect>();
  tr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  tr->SetSizeDelta({40, 40});
  tmpl->AddComponent<eng::UiImage>()->SetColor({0.3f, 0.3f, 0.3f, 1});
  auto* self = kit.Root()->AddComponent<XMLTest>();
  self->xml = kSample;
  self->spriteTemplate = tmpl;
}
