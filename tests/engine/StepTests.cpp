/*
 * Runs coroutine steps on a host component and plays frames of a fake clock to see when each one
 * resumes. Small coroutines wait in one way each and write the frame number, a count or a trace
 * into variables the test owns. A test starts them, advances frames and compares; starting runs a
 * step up to its first wait. Frame numbers are exact because one second is 60 frames. Stopping,
 * destroying and failing are checked through flags set when a step's frame is freed.
 */
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/KernelFixture.h"

namespace {

// Adds nothing to the component; it exists so that tests have something to start steps on.
class Host : public eng::Component {};

// Sets its flag when the step's frame is freed, however the step ended.
struct FrameGuard {
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

// Gives each test a fresh host. Tests start steps through it, so destroying its object ends them.
class StepTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    hostObject = eng::SceneObject::Create("Host");
    host = hostObject->AddComponent<Host>();
  }
  // Flags the steps' frames write when freed; they outlive the test body because
  // teardown still frees the frames of steps left running.
  bool* Flag() { return &flags_.emplace_back(false); }

  eng::SceneObject* hostObject = nullptr;
  Host* host = nullptr;

 private:
  // A deque, since growing it at the end leaves earlier elements where they are and the steps hold
  // pointers to them. A vector of bool could not hand out such pointers at all.
  std::deque<bool> flags_;
};

// The wait is taken by value and so lives in the step's own frame for as long as the step is
// suspended. Callers start the result at -1, which no frame number equals.
eng::Step WaitThenMark(eng::StepWait wait, int64_t* resumedAt) {
  co_await std::move(wait);
  *resumedAt = eng::Clock::Get().FrameCount();
}

// Two seconds at 60 frames each is frame 120, so 119 frames must not be enough.
TEST_F(StepTest, SecondsWaitResumesOnTheFirstFrameAtOrAfterTheDelay) {
  int64_t resumedAt = -1;
  host->StartStep(WaitThenMark(eng::WaitSeconds(2), &resumedAt));
  Frames(119);
  EXPECT_EQ(resumedAt, -1);
  Frames(1);
  EXPECT_EQ(resumedAt, 120);
  // The time is a sum of many small steps, so a tiny shortfall from rounding is allowed.
  EXPECT_GE(eng::Clock::Get().Time(), 2.0 - 1e-9);
}

TEST_F(StepTest, WaitsNeverResumeWithinTheStartingCall) {
  struct Case {
    const char* name;
    // A function and not a stored wait, so each case builds its wait at the moment it starts.
    eng::StepWait (*make)();
  };
  const Case cases[] = {
      {"zero seconds", [] { return eng::WaitSeconds(0); }},
      {"zero real seconds", [] { return eng::WaitRealSeconds(0); }},
      {"next frame", [] { return eng::NextFrame(); }},
      {"condition already true", [] { return eng::WaitUntil([] { return true; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    // The frame number differs from case to case, so the expected resume is relative: started in
    // frame n, resumed in n + 1.
    int64_t startedAt = Frame();
    int64_t resumedAt = -1;
    host->StartStep(WaitThenMark(c.make(), &resumedAt));
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt, startedAt + 1);
  }
}

// Starts a zero-second wait from inside the frame's update pass.
class StartsDuringUpdate : public eng::Component {
 public:
  int64_t resumedAt = -1;
  int64_t startedAt = -1;

 protected:
  void OnUpdate() override {
    // Updates come every frame; this keeps the start to the first one, so the recorded numbers are
    // not overwritten.
    if (startedAt >= 0) return;
    startedAt = eng::Clock::Get().FrameCount();
    StartStep(WaitThenMark(eng::WaitSeconds(0), &resumedAt));
  }
};

// The starting frame still has its step pass ahead of it when the update runs, and a zero wait is
// already due by then. Started in frame 1, it must resume in frame 2.
TEST_F(StepTest, ZeroWaitStartedDuringAFrameResumesOnALaterFrame) {
  auto* starter = hostObject->AddComponent<StartsDuringUpdate>();
  Frames(1);
  EXPECT_EQ(starter->startedAt, 1);
  EXPECT_EQ(starter->resumedAt, -1) << "the step pass of the starting frame must not resume it";
  Frames(1);
  EXPECT_EQ(starter->resumedAt, 2);
}

TEST_F(StepTest, RealTimeWaitRunsWhileTimeScaleIsZero) {
  // Scaled time stands still from here while unscaled time goes on, so the real wait ends at frame
  // 60 and the scaled one does not end within 120.
  eng::Clock::Get().SetTimeScale(0);
  int64_t realAt = -1, scaledAt = -1;
  host->StartStep(WaitThenMark(eng::WaitRealSeconds(1), &realAt));
  host->StartStep(WaitThenMark(eng::WaitSeconds(1), &scaledAt));
  Frames(120);
  EXPECT_EQ(realAt, 60);
  EXPECT_EQ(scaledAt, -1);
  EXPECT_EQ(eng::Clock::Get().Time(), 0.0);
}

// Started before frame 1, it resumes in frame 1 itself and not one frame later.
TEST_F(StepTest, EndOfFrameWaitResumesAfterTheUpdatesOfThatFrame) {
  int64_t resumedAt = -1;
  host->StartStep(WaitThenMark(eng::EndOfFrame(), &resumedAt));
  Frames(1);
  EXPECT_EQ(resumedAt, 1);
}

// Finishes when the test says so, which places the end between two chosen frames.
class Operation : public eng::AsyncOperation {
 public:
  bool done = false;
  bool IsDone() const override { return done; }
};

TEST_F(StepTest, OperationAndConditionWaitsResumeOnceDone) {
  auto op = std::make_shared<Operation>();
  bool flag = false;
  int64_t opAt = -1, condAt = -1;
  host->StartStep(WaitThenMark(eng::WaitFor(op), &opAt));
  host->StartStep(WaitThenMark(eng::WaitUntil([&flag] { return flag; }), &condAt));
  Frames(3);
  EXPECT_EQ(opAt, -1);
  EXPECT_EQ(condAt, -1);
  // Set between frames 3 and 4, so both waits must notice it in frame 4.
  op->done = true;
  flag = true;
  Frames(1);
  EXPECT_EQ(opAt, 4);
  EXPECT_EQ(condAt, 4);
}

eng::Step CountFrames(int* count, bool* freed) {
  // The loop has no end, so this guard is destroyed when the step's frame is, not by the function
  // returning.
  FrameGuard guard{freed};
  for (;;) {
    co_await eng::NextFrame();
    ++*count;
  }
}

TEST_F(StepTest, DestroyingTheHostEndsItsSteps) {
  int count = 0;
  bool* freed = Flag();
  eng::StepHandle handle = host->StartStep(CountFrames(&count, freed));
  Frames(2);
  EXPECT_EQ(count, 2);
  eng::Destroy(hostObject);
  Frames(1);  // the step still runs in this frame; the host goes at its end
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(handle));
  EXPECT_TRUE(*freed);
  // Read after the destroying frame, as the step may still count once in it; from here on the
  // number must stay put.
  int before = count;
  Frames(3);
  EXPECT_EQ(count, before);
}

TEST_F(StepTest, StopOwnerEndsOnlyThatOwnersSteps) {
  int ownerA = 0, ownerB = 0;
  // The tags serve by their addresses alone; their values are not used.
  int tagA = 0, tagB = 0;
  bool *freedA1 = Flag(), *freedA2 = Flag(), *freedB = Flag();
  host->StartStep(CountFrames(&ownerA, freedA1), &tagA);
  host->StartStep(CountFrames(&ownerA, freedA2), &tagA);
  host->StartStep(CountFrames(&ownerB, freedB), &tagB);
  Frames(1);
  eng::StepScheduler::Get().StopOwner(&tagA);
  Frames(2);
  // Two steps share this counter and each ran for one frame before the stop, which gives 2. The
  // other owner's step ran for 1 + 2 = 3 frames.
  EXPECT_EQ(ownerA, 2);
  EXPECT_EQ(ownerB, 3);
  EXPECT_TRUE(*freedA1 && *freedA2);
  EXPECT_FALSE(*freedB);
}

// Takes a pointer to the handle, because the handle is assigned after StartStep returns. The first
// wait puts the read past that moment.
eng::Step StopsItself(eng::StepHandle* self, bool* ranAfterStop, bool* ranLater) {
  co_await eng::NextFrame();
  eng::StepScheduler::Get().Stop(*self);
  *ranAfterStop = true;  // the current resume finishes
  co_await eng::NextFrame();
  *ranLater = true;
}

TEST_F(StepTest, StepStoppingItselfFinishesTheCurrentResumeOnly) {
  eng::StepHandle handle;
  bool ranAfterStop = false, ranLater = false;
  handle = host->StartStep(StopsItself(&handle, &ranAfterStop, &ranLater));
  Frames(3);
  EXPECT_TRUE(ranAfterStop);
  EXPECT_FALSE(ranLater);
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(handle));
}

eng::Step FailsAfterAFrame() {
  co_await eng::NextFrame();
  throw std::runtime_error("bead pool ran dry");
}

// The child is handed over by value and belongs to the waiting step, so ending the parent can end
// the child with it.
eng::Step WaitsOn(eng::Step child, bool* resumed) {
  co_await std::move(child);
  *resumed = true;
}

eng::Step FailsAtOnce() {
  throw std::runtime_error("failed before any wait");
  // Not reached, but its presence makes the function a coroutine; without it the throw would
  // happen in the caller.
  co_return;
}

// Covers a failure after a wait and one before any wait, alone and below a parent. The errors end
// in the log, while a counter started alongside must still get all 3 frames.
TEST_F(StepTest, ErrorEndsOnlyThatStepAndTheWaitingParentDoesNotResume) {
  eng::LogCapture log;
  int count = 0;
  bool laterParentResumed = false, atOnceParentResumed = false;
  eng::StepHandle counter = host->StartStep(CountFrames(&count, Flag()));
  eng::StepHandle failing = host->StartStep(FailsAfterAFrame());
  eng::StepHandle laterParent = host->StartStep(WaitsOn(FailsAfterAFrame(), &laterParentResumed));
  eng::StepHandle atOnceParent = host->StartStep(WaitsOn(FailsAtOnce(), &atOnceParentResumed));
  Frames(3);
  EXPECT_TRUE(log.Contains("bead pool ran dry"));
  EXPECT_TRUE(log.Contains("failed before any wait"));
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(failing));
  EXPECT_FALSE(laterParentResumed);
  EXPECT_FALSE(atOnceParentResumed);
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(laterParent));
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(atOnceParent));
  EXPECT_TRUE(eng::StepScheduler::Get().IsRunning(counter));
  EXPECT_EQ(count, 3);
}

// With zero frames it ends without suspending, which lets the parent go on within the same call.
eng::Step Child(std::vector<std::string>* trace, int frames) {
  trace->push_back("child begins");
  for (int i = 0; i < frames; ++i) co_await eng::NextFrame();
  trace->push_back("child ends");
}

eng::Step Parent(std::vector<std::string>* trace, int64_t* resumedAt) {
  trace->push_back("parent begins");
  co_await Child(trace, 0);  // ends at once: the parent goes straight on
  trace->push_back("after quick child");
  co_await Child(trace, 2);
  *resumedAt = eng::Clock::Get().FrameCount();
  trace->push_back("parent ends");
}

TEST_F(StepTest, NestedStepsRunInOrderAndTheParentResumesInTheFrameTheChildEnds) {
  std::vector<std::string> trace;
  int64_t resumedAt = -1;
  eng::StepHandle handle = host->StartStep(Parent(&trace, &resumedAt));
  // No frame has been played yet: everything up to the second child's first wait has run inside
  // StartStep.
  EXPECT_EQ(trace, (std::vector<std::string>{"parent begins", "child begins", "child ends", "after quick child",
                                             "child begins"}));
  Frames(2);
  // The child waits two frames, and its end resumes the parent in frame 2 without costing another.
  EXPECT_EQ(resumedAt, 2);
  EXPECT_EQ(trace.back(), "parent ends");
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(handle));
}

TEST_F(StepTest, StoppingAParentEndsTheChildItWaitsOn) {
  bool resumed = false;
  int count = 0;
  bool* freed = Flag();
  eng::StepHandle parent = host->StartStep(WaitsOn(CountFrames(&count, freed), &resumed));
  Frames(1);
  eng::StepScheduler::Get().Stop(parent);
  Frames(2);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(*freed);
  // Neither the parent nor its child may linger in the scheduler.
  EXPECT_EQ(eng::StepScheduler::Get().Count(), 0u);
}

}  // namespace
