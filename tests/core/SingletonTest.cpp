/*
 * Exercises singletons in a live scene world: made on first read, kept as one copy, made anew
 * after destruction, plus the timers and event sources that are singletons themselves. Tests fetch
 * the object with Instance() and then drive time with Frames(n), since starts, delayed calls and
 * the release of destroyed objects happen as frames run. Timing checks take a frame as about a
 * sixtieth of a second.
 */
#include <stdexcept>

#include "core/singleton/CoroMgr.h"
#include "core/singleton/DelayInvokeUtils.h"
#include "core/singleton/FrameEventCenter.h"
#include "core/singleton/ObjectDestroySelf.h"
#include "core/singleton/SingletonClass.h"
#include "CoreFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace TestSpace {
class Keeper : public Singleton<Keeper> {
 public:
  int started = 0;
  int created = 0;

 protected:
  void OnSingletonCreated() override { ++created; }
  void OnStart() override { ++started; }
};
}  // namespace TestSpace

using TestSpace::Keeper;
PIXOLET_REGISTER_COMPONENT(Keeper, "TestSpace.Keeper")

namespace {

class SingletonTest : public CoreTest {};

TEST_F(SingletonTest, FirstReadCreatesOneObjectNamedAfterTheType) {
  EXPECT_EQ(Keeper::Existing(), nullptr);
  Keeper& k = Keeper::Instance();
  EXPECT_EQ(&Keeper::Instance(), &k);
  EXPECT_EQ(k.Object().Name(), "TestSpace.Keeper");
  EXPECT_TRUE(k.Object().IsKeptAcrossScenes());
  EXPECT_EQ(k.created, 1);
  size_t named = 0;
  for (auto* root : eng::World::Get().Roots()) named += root->Name() == "TestSpace.Keeper";
  EXPECT_EQ(named, 1u);
  eng::World::Get().LoadScene("Next");
  EXPECT_EQ(&Keeper::Instance(), &k);
}

TEST_F(SingletonTest, SecondCopyDestroysItsWholeObject) {
  Keeper& first = Keeper::Instance();
  auto* other = eng::SceneObject::Create("Placed");
  auto* child = eng::SceneObject::Create("Child", other);
  // Weak handles are taken first, because the raw pointers dangle once the frames below release
  // the objects.
  std::weak_ptr<eng::SceneObject> otherAlive = other->Weak();
  std::weak_ptr<eng::SceneObject> childAlive = child->Weak();
  other->AddComponent<Keeper>();
  EXPECT_TRUE(other->IsDestroyed());
  // The copy was marked destroyed at once, but its memory goes during these frames, which also
  // give the first Keeper its start.
  Frames(2);
  EXPECT_TRUE(otherAlive.expired());
  EXPECT_TRUE(childAlive.expired());
  EXPECT_EQ(&Keeper::Instance(), &first);
  EXPECT_EQ(first.created, 1);
  EXPECT_EQ(first.started, 1);  // the copy never started
}

TEST_F(SingletonTest, DestroyedInstanceIsMadeAfresh) {
  Keeper* first = &Keeper::Instance();
  eng::Destroy(&first->Object());
  Frames(1);
  EXPECT_EQ(Keeper::Existing(), nullptr);
  // The address is not compared with the old one, since freed memory can be reused for the new
  // object.
  EXPECT_FALSE(Keeper::Instance().Object().IsDestroyed());
}

struct Fragile {
  // Shared by every construction, so the failed try still counts: 1 throws, 2 succeeds.
  static inline int attempts = 0;
  Fragile() {
    if (++attempts == 1) throw std::runtime_error("first try fails");
  }
};
struct FragileSingleton : SingletonClass<FragileSingleton> {
  Fragile fragile;
};

TEST_F(SingletonTest, SingletonClassLeavesItselfEmptyWhenTheConstructorThrows) {
  EXPECT_THROW(FragileSingleton::Instance(), std::runtime_error);
  FragileSingleton& made = FragileSingleton::Instance();  // the lock was released
  EXPECT_EQ(&FragileSingleton::Instance(), &made);
  EXPECT_EQ(Fragile::attempts, 2);
}

TEST_F(SingletonTest, CoroMgrWaitZeroCallsBackOnALaterFrame) {
  int calls = 0;
  CoroMgr::Instance().Wait(0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  CoroMgr::Instance().Wait(1.0f, std::function<void()>());  // none is skipped
  auto handle = CoroMgr::Instance().Wait(0.5f, [&] { ++calls; });
  CoroMgr::Instance().StopCoro(handle);
  // 90 frames are about 1.5 s, past both delays, so a stopped call that still ran would make calls
  // 2.
  Frames(90);
  EXPECT_EQ(calls, 1);
}

TEST_F(SingletonTest, DelayInvokeInRealTimeRunsWhileGameTimeIsStopped) {
  int real = 0, game = 0;
  eng::Clock::Get().SetTimeScale(0);
  DelayInvokeUtils::Instance().DelayInvoke([&] { ++real; }, 0.5f, true);
  DelayInvokeUtils::Instance().DelayInvoke([&] { ++game; }, 0.5f, false);
  // About 0.67 s pass, beyond the 0.5 s delay, but with scale 0 none of it counts as game time.
  Frames(40);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  eng::Clock::Get().SetTimeScale(1);
  Frames(40);
  EXPECT_EQ(game, 1);
}

TEST_F(SingletonTest, ObjectDestroySelfRemovesItsObjectAfterOneSecond) {
  auto* object = eng::SceneObject::Create("Effect");
  auto alive = object->Weak();
  object->AddComponent<ObjectDestroySelf>();
  // 58 frames fall just short of a second (about 0.97 s) and 62 just past it (about 1.03 s).
  Frames(58);
  EXPECT_FALSE(alive.expired());
  Frames(4);
  EXPECT_TRUE(alive.expired());
}

TEST_F(SingletonTest, PhysicsStepEventIsRaisedOncePerPhysicsStep) {
  auto& center = FrameEventCenter::Instance();
  int steps = 0;
  center.PhysicsStepEvent.Add([&] { ++steps; });
  auto& physics = eng::PhysicsWorld::Get();
  physics.Step(1.0 / 60.0);
  // A step of zero length counts too: the event follows the call, not the time simulated.
  physics.Step(0.0);
  EXPECT_EQ(steps, 2);
  Frames(2);  // frames without a physics step raise nothing
  EXPECT_EQ(steps, 2);
  // Gone with its object: the physics world no longer tells it.
  eng::DestroyImmediate(&center.Object());
  physics.Step(1.0 / 60.0);
  EXPECT_EQ(steps, 2);
}

TEST_F(SingletonTest, FrameEventsAreRaisedAndHandlersCanLeave) {
  auto& center = FrameEventCenter::Instance();
  int frames = 0, after = 0;
  bool paused = false;
  auto token = center.FrameEvent.Add([&] { ++frames; });
  center.AfterFrameEvent.Add([&] { ++after; });
  center.PauseChangedEvent.Add([&](bool p) { paused = p; });
  Frames(3);
  center.FrameEvent.Remove(token);
  // The fourth frame reaches the after-frame handler alone, hence 3 against 4.
  Frames(1);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(after, 4);
  eng::Runtime::Get().SetPaused(true);
  // No frame has run since SetPaused, so the handler was called inside it.
  EXPECT_TRUE(paused);
  eng::Runtime::Get().SetPaused(false);
}

}  // namespace
