#pragma once
// Interface tests: an empty world on the fake clock, the null renderer at a
// 1000 x 2000 screen recording each frame's draws, and helpers that build canvases and elements.
#include <string>

#include <gtest/gtest.h>

#include "../KernelFixture.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

class UiTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    eng::RenderSystem::Get().ResetForTests();
    Null().SetRecording(true);  // these tests read what was drawn
    eng::RenderSystem::Get().SetScreenSize({1000, 2000});
    eng::UiSystem::Get().ResetForTests();
    eng::UiSystem::Get().Install();
    eng::UiSprites::Reset();
  }
  void TearDown() override {
    eng::World::Get().Clear();
    eng::UiSystem::Get().ResetForTests();
    KernelTest::TearDown();
  }

  static eng::Canvas* MakeCanvas(const std::string& name, int order = 0, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent);
    if (parent) o->AddComponent<eng::UiRect>()->SetAnchors({0, 0}, {1, 1});
    auto* c = o->AddComponent<eng::Canvas>();
    c->SetSortingOrder(order);
    if (!parent) o->AddComponent<eng::PointerRaycaster>();
    return c;
  }
  // An image with its rect centred at pos (from the parent's centre).
  static eng::UiImage* MakeImage(const std::string& name, eng::SceneObject* parent, glm::vec2 pos = {0, 0},
                                 glm::vec2 size = {100, 100}) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent);
    auto* r = o->AddComponent<eng::UiRect>();
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return o->AddComponent<eng::UiImage>();
  }
  static eng::UiRect* RectOf(eng::Component* c) { return c->Object().GetComponent<eng::UiRect>(); }
  // Lays out and draws one frame through the null backend.
  static void Draw() { eng::RenderSystem::Get().RenderFrame(); }
  static eng::NullBackend& Null() { return *eng::RenderSystem::Get().Null(); }
};

}  // namespace ui_test
