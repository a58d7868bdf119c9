// The interface animations on the fake clock: staged fades, the shine sweep,
// the pop-in and pulse, the endless drift and the canvas-group fades.
#include "ViewFixture.h"
#include "core/singleton/CoroMgr.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "ui/animation/FadeAnimation.h"
#include "ui/animation/FlashWidget.h"
#include "ui/animation/ScaleShowAnimation.h"
#include "ui/animation/ShowyUI.h"
#include "ui/animation/TransitionUtil.h"
#include "ui/animation/YoyoAnimation.h"

namespace {

using view_test::ViewTest;

// Each test starts with a canvas to hang elements on. Most tests build an element, attach an
// animation, move the fake clock on with Frames, RunFor or RunUntil, and read alpha, scale or
// position at chosen moments.
class AnimationTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    canvas_ = eng::SceneObject::Create("Canvas");
    canvas_->AddComponent<eng::Canvas>();
  }
  // Without a parent the element hangs on the canvas. It gets a UiRect with a set size because the
  // shine measures widths and the drift reads the anchored position.
  eng::SceneObject* Element(const std::string& name, eng::SceneObject* parent = nullptr, glm::vec2 size = {100, 100}) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent ? parent : canvas_);
    o->AddComponent<eng::UiRect>()->SetSizeDelta(size);
    return o;
  }
  // A fade with one canvas group per stage (cost, interval), built as a
  // template would: the stages are read before the component is created.
  FadeAnimation* StagedFade(const std::vector<std::pair<float, float>>& stages, std::vector<eng::CanvasGroup*>& groups) {
    eng::SceneObject* holder = Element("Fade");
    // The holder stays inactive while the stages are filled in. Switching it on at the end is what
    // hides the groups: the first test finds alpha 0 with no frame run in between.
    holder->SetActive(false);
    auto* fade = holder->AddComponent<FadeAnimation>();
    for (size_t i = 0; i < stages.size(); ++i) {
      auto* group = Element("Stage" + std::to_string(i), holder)->AddComponent<eng::CanvasGroup>();
      groups.push_back(group);
      FadeParam stage;
      stage.canvasGroup = eng::Ref<eng::CanvasGroup>(group);
      stage.costTime = stages[i].first;
      stage.intervalTime = stages[i].second;
      fade->m_FadeParams.push_back(stage);
    }
    holder->SetActive(true);
    return fade;
  }
  eng::SceneObject* canvas_ = nullptr;
};

TEST_F(AnimationTest, AStagedFadeStartsHiddenAndFadesInStageByStage) {
  std::vector<eng::CanvasGroup*> groups;
  StagedFade({{0.2f, 0.3f}, {0.2f, 0.0f}}, groups);
  // Its start state is set when it is created.
  for (auto* g : groups) {
    EXPECT_FLOAT_EQ(g->Alpha(), 0.0f);
    EXPECT_FALSE(g->BlocksHits());
  }
  // The interval counts from the start of a stage, not from its end. Stage 0 runs from 0 to 0.2 s,
  // and stage 1 starts at 0.3 and is done at 0.5, before the second look at 0.6. Counted from the
  // end it would run from 0.5 to 0.7 and still be half faded there.
  RunFor(0.25);
  EXPECT_NEAR(groups[0]->Alpha(), 1.0f, 1e-4);
  EXPECT_TRUE(groups[0]->BlocksHits());
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 0.0f);
  RunFor(0.35);
  EXPECT_NEAR(groups[1]->Alpha(), 1.0f, 1e-4);
  EXPECT_TRUE(groups[1]->BlocksHits());
}

TEST_F(AnimationTest, FadingOutAllStagesAtOnceHidesTheObjectAfterTheLongest) {
  std::vector<eng::CanvasGroup*> groups;
  FadeAnimation* fade = StagedFade({{0.2f, 1.0f}, {0.5f, 1.0f}}, groups);
  // The fade in needs 1.5 s here, a 1 s interval and then 0.5 s, so it has ended before the fade
  // out begins.
  RunFor(3.0);
  const double start = eng::Clock::Get().Time();
  // PlayFadeOut gives back a coroutine, which the manager has to run. With all stages at once the
  // 1 s intervals play no part: group 0 is gone after 0.2 s, group 1 after 0.5 s, and then the
  // object is switched off.
  CoroMgr::Instance().StartCoro(fade->PlayFadeOut(true));
  RunUntil(start + 0.45);
  EXPECT_TRUE(fade->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(groups[0]->Alpha(), 0.0f);
  EXPECT_FALSE(groups[0]->BlocksHits());
  EXPECT_GT(groups[1]->Alpha(), 0.0f);
  RunUntil(start + 0.55);
  EXPECT_FALSE(fade->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 0.0f);
  EXPECT_FALSE(groups[1]->BlocksHits());
}

TEST_F(AnimationTest, AFadeDestroyedInPlayStartsNoFurtherStageAndLeavesTheGroupsAlone) {
  std::vector<eng::CanvasGroup*> groups;
  FadeAnimation* fade = StagedFade({{0.4f, 0.5f}, {0.2f, 0.0f}}, groups);
  // These references turn empty if their group is destroyed, so the assertion further down can
  // tell a surviving group from a lost one.
  eng::Ref<eng::CanvasGroup> first(groups[0]), second(groups[1]);
  RunFor(0.2);
  const float midway = first->Alpha();
  EXPECT_GT(midway, 0.0f);
  // The groups live on; only the component goes.
  fade->Object().RemoveComponent(fade);
  RunFor(1.5);
  ASSERT_TRUE(first && second);
  // Left to run, the first fade would have ended at 0.4 s and the second stage at 0.7. Alpha below
  // 1 long after that shows the removal stopped the fade where it was, and hits stay off because
  // its end was not reached.
  EXPECT_LT(first->Alpha(), 1.0f);
  EXPECT_FALSE(first->BlocksHits());
  EXPECT_FLOAT_EQ(second->Alpha(), 0.0f);
}

TEST_F(AnimationTest, TheShineSweepsTheWiderOfItsParentAndItsParentWidthPlusItself) {
  struct Case {
    float parentWidth, minimumWidth;
    // The distance is the larger of the two widths plus the bar's own 40: 300 + 40 = 340, 500 + 40
    // = 540 and 700 + 40 = 740.
    float travel;
  } cases[] = {{300, 0, 340}, {300, 500, 540}, {700, 500, 740}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel);
    eng::SceneObject* parent = Element("Button", nullptr, {c.parentWidth, 100});
    eng::SceneObject* bar = Element("Shine", parent, {40, 100});
    auto* flash = bar->AddComponent<FlashWidget>();
    // Set before the first frame, so that the first sweep already uses it as the least width.
    flash->m_ParentWidth = c.minimumWidth;
    auto* rect = bar->GetComponent<eng::UiRect>();
    const float start = rect->AnchoredPosition().x;
    Frames(1);
    EXPECT_TRUE(bar->ActiveSelf());
    RunFor(0.85);
    EXPECT_NEAR(rect->AnchoredPosition().x - start, c.travel, 0.5f);
    // It loops: after the pause the next sweep starts from the start again.
    RunFor(0.8);
    EXPECT_LT(rect->AnchoredPosition().x - start, c.travel * 0.25f);

    int done = 0;
    // Called while the loop is running. The single sweep takes over from it, reports its end once
    // and leaves the bar hidden, where the loop had kept it showing.
    flash->PlayFlashOnce([&done] { ++done; });
    EXPECT_TRUE(flash->IsPlaying());
    RunFor(1.7);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar->ActiveSelf());
    eng::DestroyImmediate(parent);
  }
}

TEST_F(AnimationTest, PopInAndPulseEndWhereTheyStarted) {
  eng::SceneObject* card = Element("Card");
  // A scale other than 1 shows that the pop-in returns to the scale the card had, not to a fixed
  // 1.
  card->GetTransform().SetLocalScale(glm::vec3(2.0f));
  card->AddComponent<ScaleShowAnimation>()->DelayTime = 0.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 0.0f);
  RunFor(0.45);
  EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 0.0f);
  // This is 0.25 s into the pop, once the 0.5 s delay is over. The scale overshoots by a twentieth
  // there, 2.0 * 1.05 = 2.1, and is back at 2.0 within the next 0.2 s.
  RunFor(0.05 + 0.25);
  EXPECT_NEAR(card->GetTransform().LocalScale().x, 2.1f, 0.01f);
  RunFor(0.2);
  EXPECT_NEAR(card->GetTransform().LocalScale().x, 2.0f, 1e-4);

  eng::SceneObject* coin = Element("Coin");
  coin->AddComponent<YoyoAnimation>();
  Frames(1);
  // The pulse is near its peak of 1.1 here and back at 1.0 after another 0.3 s.
  RunFor(0.22);
  EXPECT_NEAR(coin->GetTransform().LocalScale().x, 1.1f, 0.01f);
  RunFor(0.3);
  EXPECT_NEAR(coin->GetTransform().LocalScale().x, 1.0f, 1e-4);
}

TEST_F(AnimationTest, TheDriftStaysWithinItsRadiusOfWhereItStood) {
  eng::SceneObject* sparkle = Element("Sparkle");
  sparkle->AddComponent<eng::UiImage>();
  auto* rect = sparkle->GetComponent<eng::UiRect>();
  rect->SetAnchoredPosition({300, -200});
  auto* showy = sparkle->AddComponent<ShowyUI>();
  // Short moves fit many of them into the run: 1200 frames are 20 s at 60 a second, room for at
  // least 66 moves.
  showy->m_MinTime = 0.2f;
  showy->m_MaxTime = 0.3f;
  Frames(1);
  EXPECT_EQ(showy->StartPosition(), glm::vec2(300, -200));
  float farthest = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    Frames(1);
    const float d = glm::length(rect->AnchoredPosition() - glm::vec2(300, -200));
    ASSERT_LE(d, 50.0f + 1e-3f) << "frame " << i;
    farthest = std::max(farthest, d);
  }
  // Without this a component that stood still would pass the radius check as well.
  EXPECT_GT(farthest, 20.0f);
}

TEST_F(AnimationTest, GroupFadesEndAsEachSays) {
  eng::SceneObject* panel = Element("Panel");
  int done = 0;
  auto action = [&done] { ++done; };
  TransitionUtil::FadeOut(panel, action);
  // The element was made without a canvas group, so the fade has to add one itself.
  auto* group = panel->GetComponent<eng::CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  RunFor(0.3);
  // This form stops at 0.2 and leaves the group there, whereas the timed form further down goes to
  // nothing and then restores alpha to 1.
  EXPECT_NEAR(group->Alpha(), 0.2f, 1e-4);
  EXPECT_EQ(done, 1);

  TransitionUtil::FadeInto(panel, action);
  // The fade in starts from 0 at once, although the fade before it left the group at 0.2.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  RunFor(0.35);
  EXPECT_NEAR(group->Alpha(), 1.0f, 1e-4);
  EXPECT_EQ(done, 2);

  // Faded to nothing, then back at once for the next use.
  TransitionUtil::FadeOut(panel, 0.2f, action);
  RunFor(0.1);
  EXPECT_LT(group->Alpha(), 1.0f);
  RunFor(0.15);
  EXPECT_EQ(done, 3);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

  // The delayed one replaces a running fade.
  TransitionUtil::FadeOut(panel, 1.0f, action);
  TransitionUtil::FadeOut(panel, 1.0f, 1.0f, action);
  // At 0.9 s a fade still running from the first call would be close to 0, but alpha is 1 because
  // the new one is still in its 1 s delay. Both are over at 2 s, and the count rises by one, so
  // the replaced fade did not run its callback.
  RunFor(0.9);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  RunFor(1.2);
  EXPECT_EQ(done, 4);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

}  // namespace
