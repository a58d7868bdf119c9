#pragma once
// Test scene: takes the main camera and fills a property block's "_Color"
// array with 1023 random colours when created; counts the frames whose update
// flag was set, at their end.
#include "engine/render/ShaderProperties.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

class CommandBufferTest : public eng::Component {
 public:
  static constexpr int kColours = 1023;
  static void Open();

  eng::Camera* camera = nullptr;
  eng::PropertyBlock block;
  bool update = false;
  int frames = 0;

  void OnCreated() override;
  void OnUpdate() override { update = true; }
  void OnEndOfFrame() override;
};
