/*
 * Runs coroutine steps across frames: a record owns the coroutine handle of a launched step, and
 * the promise inside says what the step waits for. Start and co_await both go through Launch,
 * which registers the record and runs the step to its first wait. After that the frame passes ask
 * Ready whether a wait is over and call Resume. Finish destroys the coroutine frame and passes a
 * normal end or a failure on to a waiting parent. Ended records stay listed until Sweep, so a pass
 * can go on using its indexes.
 */
#include "engine/step/Step.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
// Slack for rounding in summed frame times: a wait until 0.5 counts as over at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;
Logger& Log() {
  static Logger log = GetLogger("Step");
  return log;
}
}  // namespace

struct StepScheduler::Record {
  uint64_t id = 0;
  const Component* host = nullptr;
  // The raw host pointer may be followed only while this has not expired.
  std::weak_ptr<const Component> hostAlive;
  const void* owner = nullptr;
  Step::Handle handle;
  uint64_t parent = 0;   // a step waiting for this one
  bool running = false;  // inside Resume
  bool stopped = false;
  bool failed = false;
  // The coroutine is gone or going; the record itself waits for Sweep.
  bool done = false;
};

// The vector owns the records in start order and byId points at them. Each sits behind a
// unique_ptr, so its address holds when the vector grows.
struct StepScheduler::Impl {
  std::vector<std::unique_ptr<Record>> records;
  std::unordered_map<uint64_t, Record*> byId;
  // Starts at 1 because id 0 means an invalid handle or no parent.
  uint64_t nextId = 1;
  int passDepth = 0;
};

StepScheduler& StepScheduler::Get() {
  static StepScheduler* scheduler = new StepScheduler();
  return *scheduler;
}

StepScheduler::StepScheduler() : impl_(std::make_unique<Impl>()) {}
StepScheduler::~StepScheduler() = default;

// Called while the step's exception is being handled, so the bare throw below raises it again to
// read its text. The coroutine then reaches its final suspend, and Resume sees the failed flag and
// finishes the record.
void Step::promise_type::unhandled_exception() {
  auto* r = StepScheduler::Get().Find(recordId);
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string host = (r && r->host && !r->hostAlive.expired()) ? r->host->Object().Name() : std::string("?");
  Log()->error("step on '{}' ended with an error: {}", host, what);
  if (r) r->failed = true;
}

Step& Step::operator=(Step&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Step::~Step() {
  if (handle_) handle_.destroy();
}

// False lets the parent go on without suspending; true leaves it suspended. Release empties the
// Step held by the parent, so only the scheduler destroys the child from here on.
bool Step::await_suspend(Handle parent) {
  auto& sched = StepScheduler::Get();
  StepScheduler::Record* pr = sched.Find(parent.promise().recordId);
  Handle child = Release();
  if (!child || !pr) {
    if (child) child.destroy();
    return false;  // nothing to wait for
  }
  parent.promise().wait = WaitKind::Child;
  // The child runs to its first wait inside Launch, before childId is set. If it ends there,
  // Finish finds no parent waiting for it, and the checks below settle the outcome.
  uint64_t childId = sched.Launch(pr->host, pr->owner, child, pr->id);
  parent.promise().childId = childId;
  StepScheduler::Record* cr = sched.Find(childId);
  // A child that failed at once takes the parent down with it (see Finish).
  if (cr && cr->failed) {
    pr->failed = true;
    return true;
  }
  // A child that already ended lets the parent go on at once.
  if (!cr || cr->done) {
    parent.promise().wait = WaitKind::None;
    return false;
  }
  return true;
}

// Moves the wait into the promise, where Ready reads it. Deadlines are absolute: a 0.5 s wait
// begun at time 10 is due at 10.5.
void StepWait::await_suspend(Step::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  p.sinceFrame = Clock::Get().FrameCount();
  p.condition = std::move(condition);
  p.operation = std::move(operation);
  if (kind == WaitKind::Seconds) p.until = Clock::Get().Time() + seconds;
  if (kind == WaitKind::RealSeconds) p.until = Clock::Get().UnscaledTime() + seconds;
}

StepWait WaitSeconds(double seconds) { return StepWait{WaitKind::Seconds, seconds, {}, {}}; }
StepWait WaitRealSeconds(double seconds) { return StepWait{WaitKind::RealSeconds, seconds, {}, {}}; }
StepWait NextFrame() { return StepWait{WaitKind::NextFrame, 0, {}, {}}; }
StepWait EndOfFrame() { return StepWait{WaitKind::EndOfFrame, 0, {}, {}}; }
StepWait WaitUntil(std::function<bool()> condition) { return StepWait{WaitKind::Until, 0, std::move(condition), {}}; }
StepWait WaitWhile(std::function<bool()> condition) {
  return StepWait{WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }, {}};
}
StepWait WaitFor(std::shared_ptr<const AsyncOperation> operation) {
  return StepWait{WaitKind::Operation, 0, {}, std::move(operation)};
}

StepScheduler::Record* StepScheduler::Find(uint64_t id) const {
  auto it = impl_->byId.find(id);
  return it == impl_->byId.end() ? nullptr : it->second;
}

// An empty step or a destroyed host gives the invalid handle. A step that ends before its first
// wait still gets a valid one, but IsRunning is false for it.
StepHandle StepScheduler::Start(Component* host, Step step, const void* owner) {
  Step::Handle h = step.Release();
  if (!h) return {};
  if (host && host->IsDestroyed()) {
    h.destroy();
    return {};
  }
  uint64_t id = Launch(host, owner, h, 0);
  Record* r = Find(id);
  (void)r;
  return StepHandle{id};
}

// A child step gets its parent's host and owner, so StopHost and StopOwner reach it too.
uint64_t StepScheduler::Launch(const Component* host, const void* owner, Step::Handle h, uint64_t parent) {
  auto rec = std::make_unique<Record>();
  Record& r = *rec;
  r.id = impl_->nextId++;
  r.host = host;
  if (host) r.hostAlive = host->weak_from_this();
  r.owner = owner;
  r.handle = h;
  r.parent = parent;
  h.promise().recordId = r.id;
  // Must come before Resume: the body may need its own record at once, for a co_await on another
  // step or for an error.
  impl_->byId[r.id] = &r;
  impl_->records.push_back(std::move(rec));
  uint64_t id = r.id;
  Resume(r);  // runs synchronously up to its first wait
  return id;
}

void StepScheduler::Resume(Record& r) {
  if (r.done || r.stopped) return;
  r.handle.promise().wait = WaitKind::None;
  // While this is set, Stop only marks the record, since destroying a coroutine that is executing
  // is undefined behaviour. The check after resume does the finishing.
  r.running = true;
  r.handle.resume();
  r.running = false;
  if (r.failed || r.handle.done() || r.stopped) Finish(r);
}

void StepScheduler::Finish(Record& r) {
  if (r.done) return;
  // Set before the frame is destroyed: destructors of the step's locals may call back into the
  // scheduler, and a second Finish must return at once.
  r.done = true;
  bool ok = !r.failed && !r.stopped;
  uint64_t parent = r.parent;
  if (r.handle) {
    r.handle.destroy();
    r.handle = nullptr;
  }
  // Steps this one started end with it (it may have started one after being stopped).
  if (!ok) {
    // Looped by index because ending a step can run code that adds records, which would invalidate
    // iterators.
    for (size_t i = 0; i < impl_->records.size(); ++i) {
      Record& child = *impl_->records[i];
      if (child.parent == r.id && !child.done) Stop(StepHandle{child.id});
    }
  }
  // A parent waiting on a step that ended normally goes on at once. A parent
  // waiting on a step that failed never resumes: it ends as well, and so on up.
  if (!parent) return;
  Record* pr = Find(parent);
  bool waiting = pr && !pr->done && pr->handle && pr->handle.promise().wait == WaitKind::Child &&
                 pr->handle.promise().childId == r.id;
  if (!waiting) return;
  if (ok) {
    if (!pr->stopped && !pr->running) Resume(*pr);
  } else if (r.failed) {
    pr->failed = true;
    if (!pr->running) Finish(*pr);
  }
}

// Unknown and ended ids are ignored. A running step is only marked and ends when its current
// resume returns.
void StepScheduler::Stop(StepHandle handle) {
  Record* r = Find(handle.id);
  if (!r || r->done) return;
  r->stopped = true;
  if (!r->running) Finish(*r);
  // A child of a stopped step ends with it.
  for (size_t i = 0; i < impl_->records.size(); ++i) {
    Record& other = *impl_->records[i];
    if (other.parent == handle.id && !other.done) Stop(StepHandle{other.id});
  }
}

void StepScheduler::StopOwner(const void* owner) {
  // Ids are gathered first because one Stop may end others in the list or add records. A null
  // owner matches every step started without one.
  std::vector<uint64_t> ids;
  for (auto& r : impl_->records) {
    if (!r->done && r->owner == owner) ids.push_back(r->id);
  }
  for (uint64_t id : ids) Stop(StepHandle{id});
}

void StepScheduler::StopHost(const Component* host) {
  std::vector<uint64_t> ids;
  for (auto& r : impl_->records) {
    if (!r->done && r->host == host) ids.push_back(r->id);
  }
  for (uint64_t id : ids) Stop(StepHandle{id});
}

bool StepScheduler::IsRunning(StepHandle handle) const {
  Record* r = Find(handle.id);
  return r && !r->done;
}

size_t StepScheduler::Count() const {
  size_t n = 0;
  for (auto& r : impl_->records) n += r->done ? 0 : 1;
  return n;
}

bool StepScheduler::Ready(const Record& r, bool endOfFrame) const {
  const auto& p = r.handle.promise();
  const Clock& clock = Clock::Get();
  // Keeps a 0 s wait, or a condition that is already true, from resuming in the frame that began
  // it.
  bool laterFrame = clock.FrameCount() > p.sinceFrame;
  // No later-frame check here: an EndOfFrame wait begun during the update is over at the end of
  // that same frame.
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  switch (p.wait) {
    case WaitKind::None: return laterFrame;
    case WaitKind::Seconds: return laterFrame && clock.Time() + kTimeEpsilon >= p.until;
    case WaitKind::RealSeconds: return laterFrame && clock.UnscaledTime() + kTimeEpsilon >= p.until;
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return laterFrame && (!p.condition || p.condition());
    // Finish of the child resumes the parent, never a pass.
    case WaitKind::Child: return false;
    case WaitKind::Operation: return laterFrame && (!p.operation || p.operation->IsDone());
  }
  return false;
}

void StepScheduler::Pass(bool endOfFrame) {
  ++impl_->passDepth;
  size_t n = impl_->records.size();  // steps started during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Record& r = *impl_->records[i];
    if (r.done || r.stopped || r.running) continue;
    // The host is gone, so the step ends without running again.
    if (r.host && r.hostAlive.expired()) {
      Finish(r);
      continue;
    }
    bool ready = false;
    // Conditions are the caller's code; one that throws fails its own step and the pass goes on.
    try {
      ready = Ready(r, endOfFrame);
    } catch (const std::exception& e) {
      Log()->error("step wait condition threw: {}", e.what());
      r.failed = true;
      Finish(r);
      continue;
    }
    if (ready) Resume(r);
  }
  --impl_->passDepth;
  // Only the outermost pass sweeps, since removing records would shift the indexes an outer loop
  // still uses.
  if (impl_->passDepth == 0) Sweep();
}

void StepScheduler::FramePass() { Pass(false); }
void StepScheduler::EndOfFramePass() { Pass(true); }

void StepScheduler::Sweep() {
  auto& recs = impl_->records;
  auto it = std::remove_if(recs.begin(), recs.end(), [this](const std::unique_ptr<Record>& r) {
    // A record still inside Resume is kept, because Resume goes on using it after the step
    // returns.
    if (!r->done || r->running) return false;
    impl_->byId.erase(r->id);
    return true;
  });
  recs.erase(it, recs.end());
}

void StepScheduler::Clear() {
  for (auto& r : impl_->records) {
    if (!r->done) {
      // A step that calls Clear itself is only marked here; its own Resume finishes it afterwards.
      r->stopped = true;
      if (!r->running) Finish(*r);
    }
  }
  if (impl_->passDepth == 0) Sweep();
}

}  // namespace eng
