// The immediate-mode overlay pass: once per frame, on top of the canvases.
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/OverlayGui.h"

namespace {

class UiOverlayTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    eng::OverlayGui::Get().Reset();
    eng::OverlayGui::Get().Install();
  }
  void TearDown() override {
    eng::OverlayGui::Get().Reset();
    UiTest::TearDown();
  }
};

TEST_F(UiOverlayTest, HandlersRunOncePerFrameAndTheirBoxesDrawOverTheCanvases) {
  auto& gui = eng::OverlayGui::Get();
  MakeImage("Panel", &MakeCanvas("Canvas")->Object());
  int calls = 0;
  eng::LogCapture log;
  gui.AddHandler([](eng::OverlayGui&) { throw std::runtime_error("bad handler"); });
  const int id = gui.AddHandler([&](eng::OverlayGui& g) {
    ++calls;
    g.DrawTextBox({50, 10, 250, 150}, "60.00", {1, 1, 1, 1});
  });
  Draw();
  Draw();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(gui.Passes(), 2u);
  EXPECT_TRUE(log.Contains("an overlay handler threw: bad handler"));
  ASSERT_EQ(gui.LastBoxes().size(), 1u);
  EXPECT_EQ(gui.LastBoxes()[0].text, "60.00");

  // Drawn after the canvases' overlay, as its own view; the box is placed from
  // the top-left corner of the 1000 x 2000 screen.
  const eng::FrameRecord& frame = Null().LastFrame();
  ASSERT_GE(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[frame.cameras.size() - 2].name, "UI Overlay");
  EXPECT_EQ(frame.cameras.back().name, "UI Immediate");
  std::vector<const eng::DrawRecord*> boxDraws;
  for (const auto& d : frame.draws) {
    if (d.cameraName == "UI Immediate") boxDraws.push_back(&d);
  }
  ASSERT_GE(boxDraws.size(), 2u);  // the box, then its glyphs
  EXPECT_EQ(boxDraws.size(), static_cast<size_t>(gui.LastDrawCalls()));
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& v : boxDraws[0]->mesh->Vertices()) {
    lo = glm::min(lo, glm::vec2(v));
    hi = glm::max(hi, glm::vec2(v));
  }
  EXPECT_EQ(lo, glm::vec2(50, 1840));
  EXPECT_EQ(hi, glm::vec2(300, 1990));

  // Nothing kept between frames: without a handler the box is gone.
  gui.RemoveHandler(id);
  Draw();
  EXPECT_TRUE(gui.LastBoxes().empty());
  bool drewBox = false;
  for (const auto& d : Null().LastFrame().draws) drewBox |= d.cameraName == "UI Immediate";
  EXPECT_FALSE(drewBox);

  // Outside the pass a box is refused.
  gui.DrawTextBox({0, 0, 10, 10}, "late", {1, 0, 0, 1});
  EXPECT_TRUE(log.Contains("DrawTextBox outside the overlay pass is ignored"));
}

}  // namespace
