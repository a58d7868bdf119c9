/*
 * Tests work passed between threads: closures queued for the main thread, tasks whose body runs on
 * a worker and whose callbacks return to the main thread, and queues worked through frame by
 * frame. The test's own thread is the main one, and it runs queued work when the test calls
 * Frames() or a drain or update itself. A task's result is therefore read after two steps: wait
 * for the workers, then pump frames.
 */
#include <stdexcept>
#include <thread>

#include "core/thread/ThreadManager.h"
#include "core/thread/ThreadMgr.h"
#include "core/thread/ThreadRuner.h"
#include "CoreFixture.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"

namespace {

class ThreadTest : public CoreTest {
 protected:
  // Lets worker tasks finish, then hands their callbacks to the main thread.
  void SettleWorkers() {
    // Pumping first could meet an empty queue while a body still runs, and its callback would come
    // too late for the checks.
    eng::WorkerPool::Shared().WaitIdle();
    Frames(2);
  }
};

TEST_F(ThreadTest, DelayedEntriesWaitForDelayLaunchThenRunInOrderWithWhatTheyQueue) {
  auto& dispatcher = MainThreadDispatcher::Instance();
  std::vector<std::string> order;
  MainThreadDispatcher::Enqueue([&] {
    order.push_back("d1");
    // Queued while d1 runs, so it lands behind d2, yet the same drain still reaches it: one frame
    // gives d1, d2, d1-child.
    MainThreadDispatcher::Enqueue([&] { order.push_back("d1-child"); }, true);
  }, true);
  MainThreadDispatcher::Enqueue([&] { order.push_back("d2"); }, true);
  MainThreadDispatcher::Enqueue([&] {
    order.push_back("i1");
    MainThreadDispatcher::Enqueue([&] { order.push_back("i1-child"); }, false);
  }, false);
  Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"i1", "i1-child"}));
  EXPECT_EQ(MainThreadDispatcher::PendingDelayed(), 2u);
  dispatcher.DelayLaunch = true;
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"i1", "i1-child", "d1", "d2", "d1-child"}));
  EXPECT_EQ(MainThreadDispatcher::PendingDelayed(), 0u);
}

TEST_F(ThreadTest, EnqueueFromAnotherThreadRunsInTheNextDrainOnTheMainThread) {
  MainThreadDispatcher::Instance();
  std::thread::id ranOn;
  bool ran = false;
  std::thread other([&] { MainThreadDispatcher::Enqueue([&] { ran = true; ranOn = std::this_thread::get_id(); }, false); });
  // After the join the entry is surely queued, so a false `ran` shows that Enqueue does not run it
  // on the calling thread.
  other.join();
  EXPECT_FALSE(ran);
  Frames(1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ThreadTest, ManyThreadsEnqueueWhileTheQueueDrains) {
  MainThreadDispatcher::Instance();
  std::atomic<int> count{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) MainThreadDispatcher::Enqueue([&] { ++count; }, false);
    });
  }
  // These drains may overlap the 800 Enqueue calls (4 threads of 200); whatever they miss is taken
  // by the frame after the joins, when no more can arrive.
  for (int i = 0; i < 5; ++i) MainThreadDispatcher::Instance().DrainQueues();
  for (auto& t : threads) t.join();
  Frames(1);
  EXPECT_EQ(count.load(), 800);
}

TEST_F(ThreadTest, ThrowingEntryDoesNotStopTheOthers) {
  MainThreadDispatcher::Instance();
  eng::LogCapture capture;
  int after = 0;
  MainThreadDispatcher::Enqueue([] { throw std::runtime_error("entry broke"); }, false);
  MainThreadDispatcher::Enqueue([&] { ++after; }, false);
  MainThreadDispatcher::Enqueue(eng::Step(), false);  // none is skipped
  Frames(1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(capture.Contains("entry broke"));
}

TEST_F(ThreadTest, DelayedTaskWaitsForRunnerUpdateAndCanBeCancelled) {
  ThreadManager::Instance();
  auto runner = ThreadRuner::Create();
  // An atomic because bodies run on workers; completes is plain because its callback runs on the
  // main thread.
  std::atomic<int> bodies{0};
  int completes = 0;
  auto task = runner->Task(std::function<void()>([&] { ++bodies; }));
  task->Delay(2).OnComplete(std::function<void()>([&] { ++completes; }));
  task->Start();
  // Adds 100 so that a cancelled body that ran anyway would show in the sum and not pass for the
  // other task.
  auto cancelled = runner->Task(std::function<void()>([&] { bodies += 100; }));
  cancelled->Delay(2);
  auto handle = cancelled->Start();
  EXPECT_EQ(runner->WaitingCount(), 2u);
  handle->Cancel();
  EXPECT_EQ(runner->WaitingCount(), 1u);
  Frames(100);  // about 1.65 s
  // Update is what passes due tasks to the workers; this call comes before the 2 s are up, the
  // later one at about 2.2 s (100 + 2 + 30 frames).
  runner->Update();
  SettleWorkers();
  EXPECT_EQ(bodies.load(), 0);
  Frames(30);
  runner->Update();
  SettleWorkers();
  EXPECT_EQ(bodies.load(), 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(runner->WaitingCount(), 0u);
}

TEST_F(ThreadTest, TaskCallbacksRunOnTheMainThread) {
  ThreadManager::Instance();
  auto runner = ThreadRuner::Create();
  std::thread::id bodyThread, completeThread, errorThread;
  std::any result;
  std::string error;
  runner->Task(std::function<std::any()>([&]() -> std::any {
          bodyThread = std::this_thread::get_id();
          return 42;
        }))
      ->OnComplete(ITask::ResultAction([&](std::any r) {
        result = r;
        completeThread = std::this_thread::get_id();
      }))
      .Start();
  runner->Task(std::function<void()>([] { throw std::runtime_error("body failed"); }))
      ->OnError([&](const std::exception& e) {
        error = e.what();
        errorThread = std::this_thread::get_id();
      })
      .Start();
  int silent = 0;
  // With no error handler the exception ends with the task, and a failed body does not count as
  // complete, so silent stays 0.
  runner->Task(std::function<void()>([] { throw std::runtime_error("nobody listens"); }))
      ->OnComplete(std::function<void()>([&] { ++silent; }))
      .Start();
  SettleWorkers();
  EXPECT_NE(bodyThread, std::this_thread::get_id());
  EXPECT_EQ(completeThread, std::this_thread::get_id());
  EXPECT_EQ(std::any_cast<int>(result), 42);
  EXPECT_EQ(error, "body failed");
  EXPECT_EQ(errorThread, std::this_thread::get_id());
  EXPECT_EQ(silent, 0);
}

// Something that is an ITask but not one of ours.
class ForeignTask : public ITask {
 public:
  ITask& Delay(float) override { return *this; }
  ITask& OnComplete(Action) override { return *this; }
  ITask& OnComplete(ResultAction) override { return *this; }
  ITask& OnError(ErrorAction) override { return *this; }
  std::shared_ptr<ITaskHandler> Start() override { return nullptr; }
};

TEST_F(ThreadTest, AResultTaskHandsItsResultToTheMainThreadAfterItsPlainCompletion) {
  ThreadManager::Instance();
  auto runner = ThreadRuner::Create();
  // The function type picks the overload: one returning std::any makes a result task, one
  // returning void a plain task.
  auto withResult = runner->Task(std::function<std::any()>([] { return std::any(std::string("painted")); }));
  auto plain = runner->Task(std::function<void()>([] {}));
  auto* task = dynamic_cast<ThreadTask*>(withResult.get());
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->ReturnResult());
  EXPECT_TRUE(task->TaskWithResult());
  EXPECT_FALSE(task->Task());
  EXPECT_FALSE(dynamic_cast<ThreadTask*>(plain.get())->ReturnResult());

  std::vector<std::string> order;
  std::thread::id resultThread;
  // The two overloads fill separate slots, so the second call does not replace the first, and both
  // run in a fixed order.
  withResult->OnComplete(std::function<void()>([&] { order.push_back("complete"); }))
      .OnComplete(ITask::ResultAction([&](std::any result) {
        order.push_back("result " + std::any_cast<std::string>(result));
        resultThread = std::this_thread::get_id();
      }));
  EXPECT_TRUE(task->Complete());
  EXPECT_TRUE(task->CompleteWithResult());
  withResult->Start();
  // A plain task with only a result callback hands over an empty result.
  bool emptyResult = false;
  plain->OnComplete(ITask::ResultAction([&](std::any result) { emptyResult = !result.has_value(); })).Start();
  SettleWorkers();
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "result painted"}));
  EXPECT_EQ(resultThread, std::this_thread::get_id());
  EXPECT_TRUE(emptyResult);
}

TEST_F(ThreadTest, AHandedObjectThatIsNoThreadTaskIsRefused) {
  eng::LogCapture capture;
  ThreadRuner::QueueToWorker(std::make_shared<ForeignTask>());
  ThreadRuner::QueueToWorker(nullptr);
  eng::WorkerPool::Shared().WaitIdle();
  // Matched from the class name on, so whatever namespace text the platform puts before it does
  // not matter.
  EXPECT_TRUE(capture.Contains("ForeignTask' not supported!"));
  EXPECT_TRUE(capture.Contains("type 'null' not supported!"));
}

TEST_F(ThreadTest, ChildThreadStartsOnlyTheFirstTask) {
  auto& manager = ThreadManager::Instance();
  std::atomic<int> first{0}, second{0};
  manager.ChildThread([&] { ++first; });
  // Dropped rather than queued: once the pool is idle its body still has not run.
  manager.ChildThread([&] { ++second; });
  eng::WorkerPool::Shared().WaitIdle();
  EXPECT_EQ(first.load(), 1);
  EXPECT_EQ(second.load(), 0);
}

TEST_F(ThreadTest, ManagerQueueAndUpdatesRunAfterTheFrame) {
  auto& manager = ThreadManager::Instance();
  struct Counter : IUpdate {
    int n = 0;
    void Update() override { ++n; }
  } counter;
  manager.AddUpdate(&counter);
  // Adding the same pointer twice registers it once: two frames give 2, not 4.
  manager.AddUpdate(&counter);
  int delayed = 0;
  manager.DealyCall(0.5f, [&] { ++delayed; });
  Frames(2);
  EXPECT_EQ(counter.n, 2);
  // The manager was given the address of a local, so it must be taken out before the test returns.
  manager.RemoveUpdate(&counter);
  Frames(40);
  EXPECT_EQ(counter.n, 2);
  EXPECT_EQ(delayed, 1);
  EXPECT_TRUE(ThreadManager::IsMainThread());
  bool off = true;
  std::thread([&] { off = ThreadManager::IsMainThread(); }).join();
  EXPECT_FALSE(off);
}

TEST_F(ThreadTest, ThreadMgrRunsOneActionPerFrame) {
  auto& mgr = ThreadMgr::Instance();
  int runs = 0;
  mgr.ActionsQueue.push_back([&] { ++runs; });
  mgr.ActionsQueue.push_back(nullptr);
  mgr.ActionsQueue.push_back([&] { ++runs; });
  Frames(1);
  EXPECT_EQ(runs, 1);
  // One frame ran the first action; two more are enough for the last even if the null entry uses
  // up a frame.
  Frames(2);
  EXPECT_EQ(runs, 2);
}

}  // namespace
