/*
 * Exercises a property block and the end-of-frame callback. Creation fills the block once with
 * random opaque colours; after that each update raises a flag, which the end of the frame consumes
 * and counts.
 */
#include "app/dev/scenes/CommandBufferTest.h"

#include <random>
#include <vector>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CommandBufferTest");
  return log;
}
}  // namespace

void CommandBufferTest::OnCreated() {
  camera = eng::Camera::Main();
  std::mt19937 random(std::random_device{}());
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<glm::vec4> colours(kColours);
  for (glm::vec4& c : colours) c = {unit(random), unit(random), unit(random), 1.0f};
  block.SetVectorArray("_Color", std::move(colours));
  // The vector has been moved into the block by now, so the count is taken from the constant.
  Log()->info("{} colours, main camera {}", kColours, camera ? "found" : "missing");
}

void CommandBufferTest::OnEndOfFrame() {
  if (!update) return;
  // Cleared here so that a frame end without a new update is not counted.
  update = false;
  ++frames;
}

void CommandBufferTest::Open() {
  TestSceneKit kit("CommandBufferTest");
  kit.Label("Note", "1023 colours in a property block; counts frames");
  kit.Root()->AddComponent<CommandBufferTest>();
}
