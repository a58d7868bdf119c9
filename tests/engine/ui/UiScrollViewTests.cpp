// The scroll view against the finger: it follows drags, glides on after a
// release and comes to rest, stretches past an edge and springs back, and its
// normalised position, wheel and drag hooks.
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "UiPointerFixture.h"
#include "engine/app/Window.h"
#include "engine/ui/ScrollView.h"

namespace {

using eng::SceneObject;

class ScrollViewTest : public ui_test::UiPointerTest {
 protected:
  void SetUp() override {
    UiPointerTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
    // The view spans screen x 300..700, y 700..1300; its content is 400 x contentHeight.
    eng::UiImage* background = MakeImage("Scroll", &canvas_->Object(), {0, 0}, {400, 600});
    view_ = background->Object().AddComponent<eng::ScrollView>();
    SceneObject* content = SceneObject::Create("Content", &background->Object());
    content_ = content->AddComponent<eng::UiRect>();
    content_->SetAnchors({0, 1}, {1, 1});
    content_->SetPivot({0, 1});
    content_->SetSizeDelta({0, 2000});
    view_->SetContent(content_);
    view_->SetAxes(false, true);
    Frames(1);
  }
  float Y() const { return view_->ContentPosition().y; }
  // Content positions of the next frames.
  std::vector<float> Track(int frames) {
    std::vector<float> ys;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ys.push_back(Y());
    }
    return ys;
  }

  eng::Canvas* canvas_ = nullptr;
  eng::ScrollView* view_ = nullptr;
  eng::UiRect* content_ = nullptr;
};

TEST_F(ScrollViewTest, AReleaseGlidesOnSlowingDownAndComesToRest) {
  content_->SetSizeDelta({0, 8000});
  // The drag begins on the first move (30 px is past the threshold) and the
  // content follows the finger from there: 9 more moves of 30.
  Down({500, 900});
  glm::vec2 at{500, 900};
  for (int i = 0; i < 10; ++i) Move(at += glm::vec2(0, 30));
  EXPECT_FLOAT_EQ(Y(), 270.0f);
  Up(at);
  const float released = 270.0f;

  const std::vector<float> ys = Track(600);
  EXPECT_GT(ys.front(), released) << "no glide after the release";
  float step = ys.front() - released;
  bool rested = false;
  for (size_t i = 1; i < ys.size(); ++i) {
    const float next = ys[i] - ys[i - 1];
    EXPECT_LE(next, step + 1e-3f) << "sped up at frame " << i;
    EXPECT_GE(next, 0.0f) << "turned back at frame " << i;
    step = next;
    if (next == 0.0f) rested = true;
  }
  EXPECT_TRUE(rested) << "still moving after ten seconds";
  EXPECT_EQ(view_->Velocity(), glm::vec2(0.0f));
  EXPECT_EQ(ys[ys.size() - 1], ys[ys.size() - 2]);
  const uint64_t layouts = eng::UiSystem::Get().Stats().layouts;
  Frames(5);
  EXPECT_EQ(eng::UiSystem::Get().Stats().layouts, layouts) << "at rest it lays nothing out";

  // Without inertia the content stops where the finger left it.
  view_->SetInertia(false);
  const float before = Y();
  Drag({500, 900}, {0, 30}, 10);
  EXPECT_FLOAT_EQ(Y(), before + 270.0f);
  EXPECT_EQ(Track(30).back(), before + 270.0f);
}

TEST_F(ScrollViewTest, PastTheEdgeElasticStretchesAndSpringsBackClampedStops) {
  // Pulling the top of the content down by 270 px.
  Down({500, 1000});
  glm::vec2 at{500, 1000};
  for (int i = 0; i < 10; ++i) Move(at += glm::vec2(0, -30));
  EXPECT_LT(Y(), 0.0f);
  EXPECT_GT(Y(), -270.0f) << "an elastic edge stretches less than the finger moves";
  Up(at);
  std::vector<float> ys = Track(60);
  for (float y : ys) EXPECT_LE(y, 1e-3f) << "sprang past the edge";
  EXPECT_NEAR(ys.back(), 0.0f, 1e-3f);

  view_->SetMovement(eng::ScrollMovement::Clamped);
  Down({500, 1000});
  at = {500, 1000};
  for (int i = 0; i < 10; ++i) {
    Move(at += glm::vec2(0, -30));
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  }
  Up(at);
  // Flung hard upwards, a clamped view stops at the bottom edge: 2000 - 600.
  Drag({500, 800}, {0, 200}, 3);
  ys = Track(120);
  for (float y : ys) EXPECT_LE(y, 1400.0f + 1e-3f);
  EXPECT_NEAR(ys.back(), 1400.0f, 1e-3f);
}

TEST_F(ScrollViewTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
  EXPECT_FLOAT_EQ(view_->VerticalNormalizedPosition(), 1.0f);
  struct Case {
    float normalised, y;
  };
  // 2000 of content in 600 of view: 1400 can be hidden.
  for (const Case& c : {Case{0.0f, 1400.0f}, Case{0.25f, 1050.0f}, Case{1.0f, 0.0f}, Case{0.5f, 700.0f}}) {
    view_->SetVerticalNormalizedPosition(c.normalised);
    EXPECT_FLOAT_EQ(Y(), c.y) << c.normalised;
    EXPECT_FLOAT_EQ(view_->VerticalNormalizedPosition(), c.normalised);
  }
  // Content shorter than the view rests at its top.
  content_->SetSizeDelta({0, 300});
  view_->SetContentPosition({0, 120});
  Frames(60);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, DragHooksFollowTheViewAndADisabledViewStandsStill) {
  std::vector<std::string> log;
  view_->onBeginDrag = [&](const eng::UiPointer&) { log.push_back("begin@" + std::to_string(int(Y()))); };
  view_->onDrag = [&](const eng::UiPointer&) { log.push_back("drag@" + std::to_string(int(Y()))); };
  view_->onEndDrag = [&](const eng::UiPointer&) { log.push_back("end@" + std::to_string(int(Y()))); };
  Drag({500, 900}, {0, 30}, 3);
  // Each hook runs after the view moved for that event.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "drag@0", "drag@30", "drag@60", "end@60"}));

  log.clear();
  view_->SetInertia(false);
  Frames(1);
  const float before = Y();
  view_->SetEnabled(false);
  Drag({500, 900}, {0, 30}, 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Y(), before);
}

TEST_F(ScrollViewTest, TheWheelScrollsByTheSensitivityInsideTheEdges) {
  view_->SetInertia(false);
  auto wheel = [](glm::vec2 at, float notches) {
    eng::WheelEvent e;
    e.position = at;
    e.delta = {0, notches};
    eng::UiEventSystem::InjectWheel(e);
    Frames(1);
  };
  wheel({500, 1000}, -2);  // towards the user: what lies below comes up
  EXPECT_EQ(Y(), 2 * eng::ScrollView::kDefaultScrollSensitivity);
  wheel({500, 1000}, 5);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  wheel({100, 1000}, -2);  // beside the view
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST(WindowWheel, SdlsWheelReachesInputAtTheMousePoint) {
  eng::World::Get().Clear();
  eng::RenderSystem::Get().ResetForTests();
  std::string error;
  if (!eng::Window::OpenOffscreen(32, 32, &error)) GTEST_SKIP() << "no window here: " << error;
  eng::Input::Get().Reset();
  eng::Input::Get().Install();
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.which = 0;
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  event.wheel.y = 2;
  event.wheel.preciseY = 2.0f;
  event.wheel.mouseX = 10;
  event.wheel.mouseY = 4;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  eng::Window::Current()->PumpEvents();
  eng::Input::Get().BeginFrame();
  ASSERT_EQ(eng::Input::Get().Wheels().size(), 1u);
  const eng::WheelEvent& seen = eng::Input::Get().Wheels().front();
  EXPECT_EQ(seen.delta, glm::vec2(0, -2));  // flipped back
  const glm::ivec2 drawable = eng::Window::Current()->DrawableSize();
  EXPECT_EQ(seen.position, glm::vec2(10.0f * drawable.x / 32, drawable.y - 4.0f * drawable.y / 32));
  eng::Input::Get().BeginFrame();
  EXPECT_TRUE(eng::Input::Get().Wheels().empty()) << "a wheel turn is seen in one frame only";
  eng::SetInputEventSink(nullptr);
  eng::Input::Get().Reset();
  eng::Window::Close();
  eng::RenderSystem::Get().ResetForTests();
}

}  // namespace
