#pragma once
// Test scene: reads an SVG-like XML text; every "rect" with a fill becomes a
// tinted copy of a sprite template placed at (x, -y), sized to the rect, moved
// by its transform's offset and turned by its rotation. Space held turns the
// template at 50 degrees a second.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class XMLTest : public eng::Component {
 public:
  static constexpr float kTurnDegreesPerSecond = 50.0f;
  static void Open();

  // One rect of the text as it is placed.
  struct Placed {
    glm::vec2 position{0.0f}, size{0.0f};
    float degrees = 0.0f;
    glm::vec4 colour{1.0f};
  };
  // The rects of an XML text (malformed: none, logged).
  static std::vector<Placed> Read(const std::string& xml);

  std::string xml;
  eng::Ref<eng::SceneObject> spriteTemplate;
  std::vector<eng::Ref<eng::SceneObject>> copies;

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool spaceHeld_ = false;
};
