/*
 * Drives the tween engine by hand and checks the values it writes, the callbacks it runs and when
 * its tweens die. A tween takes its start from a getter or a transform, moves on with each engine
 * update and writes its value back; a sequence plays other tweens on a timeline of its own. The
 * tests step the engine directly with chosen times, except for the time scale test, which runs
 * whole frames on a fake clock. Engine, world and clock are shared by the whole process, so the
 * fixture clears tweens and objects before and after each test.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

namespace eng {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tweens go before the scene objects, so that none is left holding a transform of a cleared
    // world.
    TweenEngine::Get().Reset();
    World::Get().Clear();
  }
  void TearDown() override {
    TweenEngine::Get().Reset();
    World::Get().Clear();
    // Keeps a time scale set by one test from reaching the next.
    Clock::Get().SetTimeScale(1);
  }
  // Hands the same time to both arguments of Update without going through Clock or Runtime, so a
  // tween advances by exactly what the test asks for.
  static void Step(double seconds, int times = 1) {
    for (int i = 0; i < times; ++i) TweenEngine::Get().Update(seconds, seconds);
  }
  // A float tween 0 -> 10 over `duration`, linear, writing into `value`.
  static Tween Linear(float& value, float end = 10, float duration = 1) {
    // Callers pass floats they have not initialised, and the tween reads its start through the
    // getter, so the value must be set first.
    value = 0;
    // Both lambdas hold a reference to `value`, so the caller's float must outlive every update of
    // the tween.
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
};

// One sample of an ease: at time fraction `t` the eased progress should be `expected`, which may
// lie outside 0 to 1 for the Back and Elastic kinds.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST_F(TweenTest, EasesAtSamplePoints) {
  // The expected values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125,
  // InExpo at 0.5 is 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125, and InCirc at 0.6 is 1 - sqrt(1 - 0.36)
  // = 0.2.
  const std::vector<EaseCase> cases = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},          {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutExpo, 0.25f, 0.015625f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
  }
  // Every ease starts at 0 and ends at 1, and its name reads back.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    // The loop goes through the enumerator values from 0 up to InOutBounce, so an ease declared
    // after InOutBounce would not be covered here.
    const auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-5f) << EaseName(ease);
    EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-5f) << EaseName(ease);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(ease), parsed));
    EXPECT_EQ(parsed, ease);
  }
  Ease none;
  EXPECT_FALSE(ParseEase("Wobble", none));
}

TEST_F(TweenTest, KeyframeCurveIsHermiteAndDrivesATween) {
  // Flat tangents at both ends: the smooth step 3t^2 - 2t^3.
  const auto smooth = std::make_shared<const EaseCurve>(std::vector<CurveKey>{{0, 0, 0, 0}, {1, 1, 0, 0}});
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(smooth->Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_NEAR(smooth->Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(smooth->Evaluate(-1), 0);  // flat beyond the ends
  EXPECT_FLOAT_EQ(smooth->Evaluate(2), 1);
  EXPECT_NEAR(EaseCurve::Linear01()->Evaluate(0.3f), 0.3f, 1e-5f);
  // Keys out of order are sorted; the ease reads the curve over its own length.
  EaseCurve longer({{2, 1, 0, 0}, {0, 0, 0, 0}});
  // The curve runs from 0 to 2, so fraction 0.25 is time 0.5, a quarter of the way between the
  // keys, and gives the same 0.15625 as the curve of length 1.
  EXPECT_NEAR(longer.EvaluateFraction(0.25f), 0.15625f, 1e-5f);
  // An overshooting middle key.
  EaseCurve bump({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  // A curve passes through its keys and is not clamped to 1.
  EXPECT_NEAR(bump.Evaluate(0.5f), 1.2f, 1e-5f);

  float v;
  Linear(v).SetEase(smooth);
  Step(0.25);
  // The curve's 0.15625 at a quarter of the time, scaled to the tween's range of 10.
  EXPECT_NEAR(v, 1.5625f, 1e-4f);
  Step(0.25);
  EXPECT_NEAR(v, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DefaultEaseIsNamedAndUsed) {
  EXPECT_EQ(TweenEngine::Get().DefaultEase(), Ease::OutQuad);
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10, 1);
  Step(0.5);
  // OutQuad at half time is 1 - 0.5^2 = 0.75, so 7.5 of 10.
  EXPECT_NEAR(v, 7.5f, 1e-4f);
  // A tween made after this call takes the new default: half time now gives 5 instead of 7.5.
  TweenEngine::Get().SetDefaultEase(Ease::Linear);
  float w = 0;
  Tweens::To([&] { return w; }, [&](float x) { w = x; }, 10, 1);
  Step(0.5);
  EXPECT_NEAR(w, 5.0f, 1e-4f);
}

TEST_F(TweenTest, RunsCallbacksInOrderAndDiesAtTheEnd) {
  float v;
  std::vector<std::string> calls;
  Tween t = Linear(v)
                .SetDelay(0.5f)
                .OnStart([&] { calls.push_back("start"); })
                .OnUpdate([&] { calls.push_back("update"); })
                .OnStepComplete([&] { calls.push_back("step"); })
                .OnComplete([&] { calls.push_back("complete"); })
                .OnKill([&] { calls.push_back("kill"); });
  Step(0.25);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(v, 0);
  // The step crosses the end of the delay and the rest of it counts: 0.25 + 0.5 - 0.5 = 0.25 s of
  // the run, so the value is 2.5.
  Step(0.5);  // 0.25 s into the run
  EXPECT_NEAR(v, 2.5f, 1e-4f);
  Step(0.5);
  EXPECT_NEAR(v, 7.5f, 1e-4f);
  Step(0.5);
  EXPECT_FLOAT_EQ(v, 10);
  // Each of the three steps that reach the run gives one update. The last one overshoots the end
  // by 0.25 s, is clamped to 10, and then reports step, complete and kill in that order.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "update", "step", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
  t.Kill();  // a dead handle is harmless
  Step(1);
  // The count stays at seven: killing a dead tween does not run its kill callback again.
  EXPECT_EQ(calls.size(), 7u);
}

// One row of the loop table: after `at` seconds in total, the tween's value, the number of
// finished loops and whether it is still active. A loop count of -1 means endless.
struct LoopCase {
  LoopType type;
  int loops;
  double at;
  float expected;
  int stepsDone;
  bool alive;
};

TEST_F(TweenTest, LoopTable) {
  // Each loop lasts 1 s and covers 10. Yoyo at 1.25 is a quarter of the way back, so 7.5;
  // Incremental at 1.5 adds half a loop to the 10 already gained, so 15. A finished Yoyo rests at
  // 0 after two loops but at 10 after three, because the last loop then runs forward.
  const std::vector<LoopCase> cases = {
      {LoopType::Restart, 3, 1.5, 5, 1, true},       {LoopType::Restart, 3, 2.25, 2.5, 2, true},
      {LoopType::Restart, 3, 3.5, 10, 3, false},     {LoopType::Yoyo, 2, 0.5, 5, 0, true},
      {LoopType::Yoyo, 2, 1.25, 7.5, 1, true},       {LoopType::Yoyo, 2, 2.0, 0, 2, false},
      {LoopType::Yoyo, 3, 9.0, 10, 3, false},        {LoopType::Incremental, 3, 1.5, 15, 1, true},
      {LoopType::Incremental, 3, 5.0, 30, 3, false}, {LoopType::Restart, -1, 10.25, 2.5, 10, true},
      {LoopType::Yoyo, -1, 11.25, 7.5, 11, true},    {LoopType::Incremental, -1, 4.5, 45, 4, true},
  };
  for (const auto& c : cases) {
    // Endless rows leave a live tween that refers to the `v` of a finished iteration; it has to go
    // before the engine is stepped again.
    TweenEngine::Get().Reset();
    float v;
    int steps = 0;
    Tween t = Linear(v).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    // Uneven steps: loops must be crossed correctly within one update.
    double run = 0;
    // For `at` = 1.5 the steps are 0.7, 0.7 and a last one of 0.1, so the loop border at 1.0 is
    // crossed in the middle of the second step.
    while (run + 0.7 < c.at) {
      Step(0.7);
      run += 0.7;
    }
    Step(c.at - run);
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at);
    EXPECT_NEAR(v, c.expected, 1e-3f);
    EXPECT_EQ(steps, c.stepsDone);
    EXPECT_EQ(t.IsActive(), c.alive);
  }
}

TEST_F(TweenTest, RelativeSpeedBasedAndFrom) {
  float v = 3;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 4, 1).SetRelative().SetEase(Ease::Linear);
  Step(1);
  // Relative makes 4 a distance: 3 + 4 = 7.
  EXPECT_FLOAT_EQ(v, 7);

  float w;
  Tween speed = Linear(w, 10, 5).SetSpeedBased();  // 10 units at 5 a second
  Step(1);
  // With SetSpeedBased the 5 passed as duration is read as units a second, so the duration becomes
  // 10 / 5 = 2 s and one second is half the way.
  EXPECT_FLOAT_EQ(speed.Duration(), 2);
  EXPECT_NEAR(w, 5, 1e-4f);

  // From shows its start at once and ends at the value it found.
  SceneObject* obj = SceneObject::Create("bead");
  obj->GetTransform().SetLocalScale(glm::vec3(2));
  // The final `true` makes the start relative to the present scale: 2 - 1.25 = 0.75. Half way to 2
  // that is 1.375.
  Tweens::Scale(obj->GetTransform(), glm::vec3(2), 1).SetEase(Ease::Linear).From(glm::vec3(-1.25f), true);
  EXPECT_NEAR(obj->GetTransform().LocalScale().x, 0.75f, 1e-5f);
  Step(0.5);
  EXPECT_NEAR(obj->GetTransform().LocalScale().y, 1.375f, 1e-4f);
  Step(0.5);
  EXPECT_NEAR(obj->GetTransform().LocalScale().z, 2.0f, 1e-5f);
}

TEST_F(TweenTest, TransformMovesAndRotationsBeyondAFullTurn) {
  SceneObject* parent = SceneObject::Create("root");
  parent->GetTransform().SetPosition(glm::vec3(10, 0, 0));
  SceneObject* obj = SceneObject::Create("tool", parent);
  Transform& t = obj->GetTransform();
  Tweens::Move(t, glm::vec3(20, 4, 0), 1).SetEase(Ease::Linear);
  // Both tweens drive the same transform, and Move's target has z = 0. The -3 expected at half
  // time means that this tween's z has to stand over the one from Move.
  Tweens::LocalMoveZ(t, -6, 1).SetEase(Ease::Linear);
  Step(0.5);
  // Move works in world space: the child starts at its parent's 10, so half way to 20 is 15.
  EXPECT_NEAR(t.Position().x, 15, 1e-4f);
  EXPECT_NEAR(t.Position().y, 2, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().z, -3, 1e-4f);

  // q and -q are the same rotation, so the dot product is compared by its absolute value.
  auto sameRotation = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; };
  SceneObject* flip = SceneObject::Create("flip");
  Transform& f = flip->GetTransform();
  // FullTurn keeps the whole 385 degrees instead of reducing them to 25: half time shows 192.5,
  // and the end looks like 385 - 360 = 25.
  Tweens::LocalRotate(f, glm::vec3(0, 0, 385), 1, RotateMode::FullTurn).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_TRUE(sameRotation(f.LocalRotation(), Transform::EulerToQuat(glm::vec3(0, 0, 192.5f))));
  Step(0.5);
  EXPECT_TRUE(sameRotation(f.LocalRotation(), Transform::EulerToQuat(glm::vec3(0, 0, 25))));
  // Relative after the full turn: 25 - 25 = 0.
  Tweens::LocalRotate(f, glm::vec3(0, 0, -25), 0.25f, RotateMode::FullTurn).SetRelative();
  Step(0.25);
  EXPECT_TRUE(sameRotation(f.LocalRotation(), glm::quat(1, 0, 0, 0)));

  // The short way from 0 to 350 goes back through -5.
  SceneObject* dial = SceneObject::Create("dial");
  Tweens::LocalRotate(dial->GetTransform(), glm::vec3(0, 350, 0), 1).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_TRUE(sameRotation(dial->GetTransform().LocalRotation(), Transform::EulerToQuat(glm::vec3(0, -5, 0))));

  // Endless turning about the own up axis, 30 degrees a loop, incremental.
  SceneObject* shop = SceneObject::Create("shop");
  // The tilt makes the shop's own up axis differ from the world's, so a turn about the wrong axis
  // would show in the result.
  shop->GetTransform().SetLocalEulerAngles(glm::vec3(20, 0, 0));
  Tweens::LocalRotate(shop->GetTransform(), glm::vec3(0, 30, 0), 0.7f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Step(0.7, 13);  // 13 loops: 390 degrees
  // The factor on the right turns about the shop's own axis. 390 degrees are a full turn and 30
  // more, so a single turn of 30 is enough to compare with.
  const glm::quat expected = Transform::EulerToQuat(glm::vec3(20, 0, 0)) * Transform::EulerToQuat(glm::vec3(0, 30, 0));
  EXPECT_TRUE(sameRotation(shop->GetTransform().LocalRotation(), expected));
}

TEST_F(TweenTest, SequenceWithJoinInsertIntervalsAndCallbacks) {
  float a = 0, b = 0, c = 0, d = 0;
  auto to = [](float& x, float end, float duration) {
    return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
  };
  std::vector<std::string> calls;
  Sequence seq = Tweens::NewSequence();
  seq.Append(to(a, 10, 1))                                      // 0 .. 1
      .Join(to(b, 10, 0.5f))                                    // 0 .. 0.5
      .Insert(0.25f, to(c, 10, 0.5f))                           // 0.25 .. 0.75
      .AppendInterval(0.5f)                                     // 1 .. 1.5
      .AppendCallback([&] { calls.push_back("at 1.5"); })       // 1.5
      .Append(to(d, 4, 1))                                      // 1.5 .. 2.5
      .InsertCallback(0.5f, [&] { calls.push_back("at 0.5"); })
      .PrependInterval(0);
  seq.OnComplete([&] { calls.push_back("complete"); });
  // Append and AppendInterval lengthen the sequence: 1 + 0.5 + 1 = 2.5. The joined and inserted
  // tweens end inside that span and add nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Step(0.25);
  EXPECT_NEAR(a, 2.5f, 1e-4f);
  EXPECT_NEAR(b, 5, 1e-4f);
  // At 0.25 the inserted tween is just beginning, so it still shows its start value.
  EXPECT_NEAR(c, 0, 1e-4f);
  Step(0.25);
  EXPECT_NEAR(b, 10, 1e-4f);
  EXPECT_NEAR(c, 5, 1e-4f);
  // A step that lands exactly on a callback's time runs it in that step.
  EXPECT_EQ(calls, std::vector<std::string>{"at 0.5"});
  Step(0.75);  // 1.25: inside the interval
  // The step jumps over the ends of `a` at 1 and `c` at 0.75; both must still be brought to their
  // end values.
  EXPECT_FLOAT_EQ(a, 10);
  EXPECT_FLOAT_EQ(c, 10);
  EXPECT_FLOAT_EQ(d, 0);
  Step(0.75);  // 2.0
  EXPECT_NEAR(d, 2, 1e-4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"at 0.5", "at 1.5"}));
  Step(1);
  EXPECT_FLOAT_EQ(d, 4);
  EXPECT_EQ(calls.back(), "complete");
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(TweenEngine::Get().ActiveTweens(), 0);  // the children went with it
}

TEST_F(TweenTest, SequenceKeptAfterCompletionReplaysAndLoops) {
  float a = 0;
  int completes = 0, callbacks = 0;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 8, 0.8f).SetRelative().SetEase(Ease::Linear))
      .AppendInterval(0.8f)
      .InsertCallback(0, [&] { ++callbacks; });
  // Without auto-kill off, the sequence would die on completing and the restarts below would have
  // nothing to act on.
  seq.SetAutoKill(false).OnComplete([&] { ++completes; });
  seq.Pause();
  Step(1);
  EXPECT_FLOAT_EQ(a, 0);  // paused from the start
  seq.Restart();
  // 0.8 s of tween and 0.8 s of interval: this step lands exactly on the end.
  Step(1.6);
  EXPECT_FLOAT_EQ(a, 8);
  EXPECT_TRUE(seq.IsActive());
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_FALSE(seq.IsPlaying());
  seq.Restart();  // replay: back to the start, relative end kept
  EXPECT_FLOAT_EQ(a, 0);
  Step(0.4);
  EXPECT_NEAR(a, 4, 1e-4f);
  // 0.4 + 2 goes past the end at 1.6 and completes the second run. The callback at 0 has then run
  // once for each run.
  Step(2);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(callbacks, 2);

  // Endless repeat: the callback at 0 runs every loop, the tween rewinds each time.
  seq.SetLoops(-1);
  seq.Restart();
  Step(0.4);
  Step(1.6);  // 2.0: 0.4 into the second loop
  EXPECT_NEAR(a, 4, 1e-4f);
  // The two earlier runs, this restart and the start of its second loop make four.
  EXPECT_EQ(callbacks, 4);
  seq.Kill();
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceYoyoComesBack) {
  float a = 0;
  int steps = 0;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10, 1).SetEase(Ease::Linear));
  seq.SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Step(0.5);
  EXPECT_NEAR(a, 5, 1e-4f);
  // 1.5 s is half way through the second loop, which runs backwards from 10.
  Step(1.0);
  EXPECT_NEAR(a, 5, 1e-4f);  // on the way back
  Step(1.0);
  EXPECT_FLOAT_EQ(a, 0);
  // The way out and the way back count as one step each.
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  float a, b;
  int completes = 0, kills = 0;
  Tween ta = Linear(a).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tween tb = Linear(b).SetLoops(-1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Step(0.25);
  ta.Kill();
  // A plain Kill leaves the value where it was and runs the kill callback without the complete
  // one.
  EXPECT_NEAR(a, 2.5f, 1e-4f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  Step(1.0);  // 1.25: second loop of the endless one
  tb.Kill(true);  // ends the loop it is in
  EXPECT_FLOAT_EQ(b, 10);
  // Completing by force also works on an endless tween, which would not complete by itself: its
  // complete callback runs, then its kill callback.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 2);
  Step(1);
  EXPECT_NEAR(a, 2.5f, 1e-4f);
  EXPECT_FALSE(ta.IsActive() || tb.IsActive());
}

TEST_F(TweenTest, KillCompletePauseAndPlayByTarget) {
  SceneObject* one = SceneObject::Create("one");
  SceneObject* two = SceneObject::Create("two");
  Transform& t1 = one->GetTransform();
  Transform& t2 = two->GetTransform();
  Tweens::MoveX(t1, 10, 1).SetEase(Ease::Linear);
  Tweens::Scale(t1, 3.0f, 1).SetEase(Ease::Linear);
  Tween other = Tweens::MoveX(t2, 10, 1).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_TRUE(TweenEngine::Get().IsTweening(&t1));
  // Calls by target take the transform's address and return how many tweens they acted on.
  EXPECT_EQ(TweenEngine::Get().PauseTarget(&t2), 1);
  Step(0.25);
  EXPECT_NEAR(t2.Position().x, 5, 1e-4f);
  other.Play();
  // Two, because the move and the scale share this target.
  EXPECT_EQ(TweenEngine::Get().KillTarget(&t1), 2);
  EXPECT_FALSE(TweenEngine::Get().IsTweening(&t1));
  Step(0.25);
  EXPECT_NEAR(t1.Position().x, 7.5f, 1e-4f);  // stopped where it was
  // The pause held t2 at 5 for a quarter second; after Play the next quarter adds 2.5.
  EXPECT_NEAR(t2.Position().x, 7.5f, 1e-4f);
  EXPECT_EQ(TweenEngine::Get().CompleteTarget(&t2), 1);
  EXPECT_FLOAT_EQ(t2.Position().x, 10);
  EXPECT_FALSE(other.IsActive());
  // Completing has already killed the tween, so none is left to count.
  EXPECT_EQ(TweenEngine::Get().KillTarget(&t2), 0);

  // Kill with completion through the target.
  Tweens::LocalMoveY(t1, 4, 1);
  // The tween has not been updated even once, yet killing it with completion still has to write
  // its end value.
  TweenEngine::Get().KillTarget(&t1, true);
  EXPECT_FLOAT_EQ(t1.LocalPosition().y, 4);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweens) {
  SceneObject* obj = SceneObject::Create("bead");
  int kills = 0, updates = 0;
  Tween t = Tweens::Move(obj->GetTransform(), glm::vec3(1, 2, 3), 1).OnKill([&] { ++kills; });
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMove(obj->GetTransform(), glm::vec3(5), 1)).OnUpdate([&] { ++updates; });
  Step(0.25);
  DestroyImmediate(obj);  // freed now: no tween may touch it again
  Step(0.25);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  Step(1);  // the sequence runs its time out without touching the object
  EXPECT_FALSE(seq.IsActive());

  // A link to any shared object, and to a component's life.
  auto life = std::make_shared<int>(1);
  float v;
  // The link is a weak pointer: the tween watches the object's life without prolonging it.
  Tween linked = Linear(v).SetLink(std::weak_ptr<const void>(life));
  Step(0.5);
  life.reset();
  Step(0.25);
  EXPECT_FALSE(linked.IsActive());
  // The update after the object has gone kills the tween before it writes, so the value stays at
  // the 5 reached earlier.
  EXPECT_NEAR(v, 5, 1e-4f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
  // The fake clock gives each frame a fixed length, here 1/60 s of real time, so the expected
  // values do not depend on how fast the test runs.
  Clock::Get().UseFakeClock(true);
  Clock::Get().Reset();
  Clock::Get().SetTimeScale(0);
  float scaled, real;
  Linear(scaled, 10, 0.5f);
  Linear(real, 10, 0.5f).SetUnscaled();
  for (int i = 0; i < 15; ++i) Runtime::Get().RunFrame();  // a quarter second of real time
  EXPECT_FLOAT_EQ(scaled, 0);
  // 0.25 s of a 0.5 s tween is half of 10; the scaled tween has had no time at all.
  EXPECT_NEAR(real, 5, 1e-3f);
  Clock::Get().SetTimeScale(2);
  for (int i = 0; i < 8; ++i) Runtime::Get().RunFrame();  // 8/30 s of game time
  // Eight frames at scale 2 are 16/60 = 8/30 s, about 0.267 s of the 0.5 s, so roughly 5.33.
  EXPECT_NEAR(scaled, 10 * (8.0f / 30.0f) / 0.5f, 1e-3f);
  Clock::Get().SetTimeScale(1);
  // Turned off by hand, because TearDown restores the time scale but not the real clock.
  Clock::Get().UseFakeClock(false);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensAndTheyWaitAFrame) {
  float a, b = 0, c;
  Tween tc = Linear(c);
  Tween made;
  Linear(a, 10, 0.5f).OnComplete([&] {
    // This runs inside the engine's update, so one tween is killed and another made while the
    // engine is still working through its tweens.
    tc.Kill();
    made = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10, 1).SetEase(Ease::Linear);
  });
  Step(0.5);
  EXPECT_TRUE(made.IsActive());
  EXPECT_FLOAT_EQ(b, 0);  // made during this update: starts in the next
  EXPECT_FALSE(tc.IsActive());
  Step(0.5);
  EXPECT_NEAR(b, 5, 1e-4f);
}

TEST_F(TweenTest, CapacityGrowsPastTheStartingPool) {
  auto& engine = TweenEngine::Get();
  const size_t start = engine.Capacity();
  EXPECT_GE(start, 1050u);
  // Sized in advance because each tween refers to its own element; a vector that grew later would
  // move the elements away from under them.
  std::vector<float> values(1200, 0);
  for (auto& v : values) Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1).SetEase(Ease::Linear);
  std::vector<Sequence> seqs;
  for (int i = 0; i < 60; ++i) seqs.push_back(Tweens::NewSequence());
  EXPECT_GT(engine.Capacity(), start);
  EXPECT_EQ(engine.ActiveTweens(), 1200);
  // Sequences are counted apart from tweens, even when they are empty.
  EXPECT_EQ(engine.ActiveSequences(), 60);
  Step(0.5);
  EXPECT_FLOAT_EQ(values.front(), 0.5f);
  // The first and the last tween made must both still run correctly, so the growth may not disturb
  // those that were already there.
  EXPECT_FLOAT_EQ(values.back(), 0.5f);
}

TEST_F(TweenTest, IntValueAndDelayedCall) {
  int coins = 10;
  std::vector<int> shown;
  Tweens::ToInt([&] { return coins; }, [&](int v) { coins = v; shown.push_back(v); }, 13, 1).SetEase(Ease::Linear);
  Step(0.25, 4);
  // The setter runs on each update even if the rounded number has not changed, which is why 12
  // appears twice.
  EXPECT_EQ(shown, (std::vector<int>{11, 12, 12, 13}));  // 10.75 and 11.5 round up, 12.25 down
  bool fired = false;
  Tweens::Delay(0.5f, [&] { fired = true; });
  Step(0.25);
  EXPECT_FALSE(fired);
  Step(0.25);
  EXPECT_TRUE(fired);
  float v = 0;
  // Value takes its start as an argument instead of a getter. Half of the 0.5 s lies midway
  // between 0.1 and 0.6, at 0.35.
  Tweens::Value(0.1f, 0.6f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  Step(0.25);
  EXPECT_NEAR(v, 0.35f, 1e-5f);
}

}  // namespace
}  // namespace eng
