/*
 * Holds tweens and sequences in reusable slots and moves them through time. Update advances the
 * playing roots; Goto puts one tween at an absolute position, and for a sequence goes on through
 * RunTimeline, which calls Goto for the children. Killing just marks and queues a slot, and Flush
 * releases it once depth_ is back to 0, so callbacks may kill or create tweens in the middle of a
 * pass. A generation number per slot tells old handles from the slot's present use.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("TweenEngine");
  return log;
}

// Tween::SetLink writes these bits as plain 1, 2 and 4; change both places together.
constexpr uint8_t kLinkObject = 1;
constexpr uint8_t kLinkComponent = 2;
constexpr uint8_t kLinkAny = 4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Durations are floats and clocks doubles: a step that lands on an end within
// this much counts as reaching it.
constexpr double kTimeEpsilon = 1e-6;

// Brings an angle into -180..180: 350 becomes -10 and -190 becomes 170.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Keeps the engine's slots from being released while callbacks run.
struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  int& depth;
};

}  // namespace

TweenEngine& TweenEngine::Get() {
  // Allocated and not deleted, so handles used while other statics are destroyed at exit still
  // find the engine.
  static TweenEngine* engine = new TweenEngine();
  return *engine;
}

TweenEngine::TweenEngine() { SetCapacity(1000, 50); }

void TweenEngine::SetCapacity(int tweens, int sequences) {
  const size_t wanted = static_cast<size_t>(std::max(tweens, 0)) + static_cast<size_t>(std::max(sequences, 0));
  // Capacity only grows; a smaller request does nothing, and negative counts are taken as 0.
  if (wanted > slots_.size()) Grow(wanted - slots_.size());
}

void TweenEngine::Grow(size_t count) {
  const size_t first = slots_.size();
  // Goto and others hold a Slot reference while callbacks may create tweens, so growing at the
  // back must leave existing slots where they are.
  for (size_t i = 0; i < count; ++i) slots_.emplace_back();
  free_.reserve(slots_.size());
  active_.reserve(slots_.size());
  pendingRelease_.reserve(slots_.size());
  // Free slots are taken from the back: lowest index first.
  for (size_t i = slots_.size(); i > first; --i) free_.push_back(static_cast<uint32_t>(i - 1));
}

uint32_t TweenEngine::Acquire(bool sequence) {
  if (free_.empty()) {
    // Grows by half, at least 64: the initial 1050 slots gain 525.
    const size_t grown = std::max<size_t>(slots_.size() / 2, 64);
    Grow(grown);
    Log()->info("tween capacity grew to {}", slots_.size());
  }
  const uint32_t index = free_.back();
  free_.pop_back();
  Slot& s = slots_[index];
  // The generation outlives the reset; otherwise a handle to an earlier tween could match the new
  // one.
  const uint32_t generation = s.generation;
  std::vector<Item> items = std::move(s.items);  // keeps its capacity for reuse
  s = Slot();
  s.generation = generation;
  s.items = std::move(items);
  s.items.clear();
  s.inUse = true;
  s.isSequence = sequence;
  // A sequence's ease bends its whole timeline, so it starts as Linear instead of taking the
  // default for tweens.
  s.ease = sequence ? Ease::Linear : defaultEase_;
  active_.push_back(index);
  (sequence ? liveSequences_ : liveTweens_)++;
  return index;
}

void TweenEngine::Release(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.inUse) return;
  // A sequence owns its children, and nested sequences release theirs in turn.
  for (const Item& item : s.items) {
    if (item.child != kNone) Release(item.child);
  }
  (s.isSequence ? liveSequences_ : liveTweens_)--;
  std::vector<Item> items = std::move(s.items);
  items.clear();
  const uint32_t generation = s.generation + 1;
  s = Slot();
  // The new generation makes existing handles stale. On wrap-around 0 is skipped, as that is what
  // a default handle carries.
  s.generation = generation == 0 ? 1 : generation;
  s.items = std::move(items);
  free_.push_back(index);
  compactActive_ = true;
}

// The mark is set before the callback runs, so onKill already finds its own handle inactive and
// killing again does nothing. Direct children are marked too, without their own kill callbacks,
// and are freed along with the sequence.
void TweenEngine::MarkKill(uint32_t index, bool fireCallback) {
  Slot& s = slots_[index];
  if (!s.inUse || s.killPending) return;
  s.killPending = true;
  for (const Item& item : s.items) {
    if (item.child != kNone) slots_[item.child].killPending = true;
  }
  pendingRelease_.push_back(index);
  if (fireCallback && s.onKill) {
    DepthGuard guard(depth_);
    try {
      s.onKill();
    } catch (const std::exception& e) {
      Log()->error("tween kill callback threw: {}", e.what());
    }
  }
}

void TweenEngine::Flush() {
  // Somebody further up the stack is still using slots; the flush at the outermost level does the
  // releasing.
  if (depth_ > 0) return;
  // Releasing can run destructors of captured state; new kills may queue meanwhile.
  while (!pendingRelease_.empty()) {
    const uint32_t index = pendingRelease_.back();
    pendingRelease_.pop_back();
    // Captured state dying here may kill or make tweens: they queue, not nest.
    DepthGuard guard(depth_);
    Release(index);
  }
  if (compactActive_) {
    compactActive_ = false;
    // Drops released slots and tweens that have since moved into a sequence. Done here because the
    // passes walk active_ by index and would skip entries if it shrank under them.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t i) { return !slots_[i].inUse || slots_[i].parent != kNone; }),
                  active_.end());
  }
}

TweenEngine::Slot* TweenEngine::Resolve(const Tween& handle) {
  if (handle.index_ >= slots_.size()) return nullptr;
  Slot& s = slots_[handle.index_];
  // A handle goes dead as soon as the kill is marked, not when the slot is released.
  return (s.inUse && !s.killPending && s.generation == handle.generation_) ? &s : nullptr;
}

const TweenEngine::Slot* TweenEngine::Resolve(const Tween& handle) const {
  return const_cast<TweenEngine*>(this)->Resolve(handle);
}

// Without links a tween counts as alive; otherwise every link set must still hold, and a destroyed
// object fails even while something keeps its memory.
bool TweenEngine::Alive(const Slot& s) const {
  if (!s.linkMask) return true;
  if (s.linkMask & kLinkObject) {
    auto object = s.linkObject.lock();
    if (!object || object->IsDestroyed()) return false;
  }
  if (s.linkMask & kLinkComponent) {
    auto component = s.linkComponent.lock();
    if (!component || component->IsDestroyed()) return false;
  }
  if ((s.linkMask & kLinkAny) && s.linkAny.expired()) return false;
  return true;
}

double TweenEngine::TotalLength(const Slot& s) const {
  if (s.loops < 0) return kInfinity;
  // A delay of 0.5 and 3 loops of 2 seconds make 6.5.
  return s.delay + static_cast<double>(s.duration) * std::max(s.loops, 1);
}

float TweenEngine::EaseAt(const Slot& s, float t) const {
  if (s.curve) return s.curve->EvaluateFraction(t);
  return EvaluateEase(s.ease, t, s.easeParams);
}

// Runs once, when the delay is over, so the tween starts from the value the property has then and
// not from the one at creation.
void TweenEngine::Capture(Slot& s) {
  s.captured = true;
  if (s.isSequence) return;
  const glm::vec4 current = s.getter ? s.getter() : glm::vec4(0.0f);
  s.start = current;
  // With the property at 10 and an end input of 5, the change is -5, or 5 when relative.
  const glm::vec4 end = s.relative ? current + s.endInput : s.endInput;
  s.change = end - current;
  for (int i = s.dimensions; i < 4; ++i) s.change[i] = 0;
  if (s.shortestAngles) {
    // From 350 to 10 degrees the plain change of -340 wraps to 20, the short way round.
    for (int i = 0; i < s.dimensions; ++i) s.change[i] = WrapDegrees(s.change[i]);
  }
  if (s.speedBased && s.parent == kNone) {
    float distance = 0;
    for (int i = 0; i < s.dimensions; ++i) distance += s.change[i] * s.change[i];
    distance = std::sqrt(distance);
    // Until here duration held a speed: 12 units at speed 4 take 3 seconds. Children of a sequence
    // keep it as a duration.
    s.duration = s.duration > 0 ? distance / s.duration : 0;
  }
}

void TweenEngine::ApplyValue(Slot& s, int loop, double local) {
  if (!s.setter || !Alive(s)) return;
  float t = s.duration > 0 ? static_cast<float>(local / s.duration) : 1.0f;
  // Time is mirrored before easing, so the way back retraces the same curve in reverse.
  if (s.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
  glm::vec4 base = s.start;
  // Each finished loop shifts the base by one full change: from 0 to 10, loop index 2 at half way
  // gives 25 with a linear ease.
  if (s.loopType == LoopType::Incremental) base += s.change * static_cast<float>(loop);
  s.setter(base + s.change * EaseAt(s, t));
}

// Exceptions are logged here so that a throwing callback does not cut short the pass over the
// other tweens.
void TweenEngine::Fire(uint32_t index, std::function<void()> Slot::*which) {
  Slot& s = slots_[index];
  const auto& callback = s.*which;
  if (!callback) return;
  DepthGuard guard(depth_);
  try {
    callback();
  } catch (const std::exception& e) {
    Log()->error("tween callback threw: {}", e.what());
  }
}

// Runs the tween to a position on its own time line (delay included). Inside a
// sequence the position may also go back.
void TweenEngine::Goto(uint32_t index, double position) {
  Slot& s = slots_[index];
  if (s.killPending) return;
  s.elapsed = position;
  if (position < s.delay) {
    // Moved back into the delay after having run: the start values are shown again, but the
    // captured start stays.
    if (s.captured) {
      if (s.isSequence) {
        RewindChildren(index);
      } else {
        ApplyValue(s, 0, 0);
      }
    }
    s.complete = false;
    s.completedLoops = 0;
    return;
  }
  if (!s.captured) Capture(s);
  // The start is captured before onStart, so a value changed in that callback does not move it.
  // The flag survives rewinds, which keeps onStart to one call.
  if (!s.startedOnce) {
    s.startedOnce = true;
    Fire(index, &Slot::onStart);
    // A callback may kill this very tween, so the mark is checked after each one before going on.
    if (s.killPending) return;
  }

  const double p = position - s.delay;
  const double duration = s.duration;
  const int loops = s.loops;
  bool finished = false;
  int loop = 0;
  double local = 0;
  // The end belongs to the last loop, not to a new one: with 3 loops of 1 second, position 3 gives
  // loop 2 at local time 1, while 2.25 gives loop 2 at 0.25. A zero duration finishes at once,
  // even when endless.
  if (duration <= 0 || (loops >= 0 && p + kTimeEpsilon >= duration * std::max(loops, 1))) {
    finished = true;
    loop = std::max(loops, 1) - 1;
    local = duration;
  } else {
    loop = static_cast<int>(std::floor((p + kTimeEpsilon) / duration));
    // The tolerance can round up into the next loop slightly early, which would make the local
    // time negative.
    local = std::max(p - loop * duration, 0.0);
  }

  if (loop < s.completedLoops) s.completedLoops = loop;  // run back inside a sequence
  // A long step may pass several loops. A sequence plays each one to its end first, so callbacks
  // and children in the skipped stretch still run.
  while (s.completedLoops < loop) {
    if (s.isSequence) {
      const bool back = s.loopType == LoopType::Yoyo && (s.completedLoops & 1);
      // The odd loops of a yoyo run backwards and therefore end at 0.
      RunTimeline(index, back ? 0 : duration);
      if (s.killPending) return;
    }
    ++s.completedLoops;
    Fire(index, &Slot::onStepComplete);
    if (s.killPending) return;
    if (s.isSequence && s.loopType != LoopType::Yoyo) {
      // A new loop begins with the children at their start; a yoyo leaves them in place, since it
      // turns round there.
      RewindChildren(index);
      s.prevPosition = -1;
    }
  }

  if (s.isSequence) {
    float t = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
    if (s.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    // The ease applies to the timeline as a whole, on top of the children's own eases.
    RunTimeline(index, EaseAt(s, t) * duration);
  } else {
    ApplyValue(s, loop, local);
  }
  if (s.killPending) return;
  Fire(index, &Slot::onUpdate);
  if (s.killPending) return;

  if (finished && !s.complete) {
    s.complete = true;
    // The loop above stops short of the last one, so its step callback is fired here: with 3
    // loops, two come from above and the third from here, followed by onComplete.
    s.completedLoops = std::max(loops, 1);
    Fire(index, &Slot::onStepComplete);
    if (s.killPending) return;
    Fire(index, &Slot::onComplete);
  } else if (!finished) {
    // Run back inside a sequence, a finished tween is open again and can complete once more.
    s.complete = false;
  }
}

// Moves the items from prevPosition to the given time. They are visited in the order they were
// added, not by time, and in reverse when going back, so that of tweens sharing a property the
// earlier added one has the last word.
void TweenEngine::RunTimeline(uint32_t index, double to) {
  Slot& s = slots_[index];
  const double from = s.prevPosition;
  const bool forward = to >= from;
  const size_t n = s.items.size();
  for (size_t k = 0; k < n; ++k) {
    if (s.killPending) return;
    const size_t i = forward ? k : n - 1 - k;
    // Copy: a callback may add to this sequence's items.
    const double at = s.items[i].at;
    const uint32_t child = s.items[i].child;
    if (child == kNone) {
      // The starting point is left out and the target included, so a callback at 1 fires on the
      // step from 0.9 to 1 and not again from 1 to 1.1. A prevPosition of -1 lets one at 0 fire.
      const bool crossed = forward ? (from < at && at <= to) : (to <= at && at < from);
      if (crossed && s.items[i].callback) {
        auto callback = s.items[i].callback;
        DepthGuard guard(depth_);
        try {
          callback();
        } catch (const std::exception& e) {
          Log()->error("sequence callback threw: {}", e.what());
        }
      }
      continue;
    }
    const Slot& c = slots_[child];
    // A child at 1 with length 2 gets 1.5 at time 2.5, and stays at 2 from time 3 on.
    const double local = std::clamp(to - at, 0.0, s.items[i].length);
    if (to - at < 0 && !c.startedOnce) continue;  // not reached yet
    // A child already resting at this position is left alone; otherwise its setter and onUpdate
    // would run on every step after its end.
    if (c.startedOnce && local == c.elapsed && (c.complete || local < s.items[i].length)) continue;
    Goto(child, local);
  }
  s.prevPosition = to;
}

void TweenEngine::RewindChildren(uint32_t index) {
  Slot& s = slots_[index];
  // Goes backwards so that the first item writes last: when two tweens share a property, it ends
  // on the start value of the earlier added one.
  for (size_t k = s.items.size(); k > 0; --k) {
    const uint32_t child = s.items[k - 1].child;
    if (child == kNone) continue;
    Slot& c = slots_[child];
    // A child that has not started has written nothing, so there is nothing to undo.
    if (!c.startedOnce) continue;
    if (c.isSequence) {
      RewindChildren(child);
      c.prevPosition = -1;
    } else if (c.captured) {
      ApplyValue(c, 0, 0);
    }
    c.elapsed = 0;
    c.complete = false;
    c.completedLoops = 0;
  }
  // Below 0, so that callbacks placed at time 0 count as crossed on the next run.
  s.prevPosition = -1;
}

void TweenEngine::Advance(uint32_t index, double delta) {
  Slot& s = slots_[index];
  // Capped at the end, so a long frame does not overshoot; for an endless tween the limit is
  // infinite.
  const double position = std::min(s.elapsed + delta, TotalLength(s));
  Goto(index, position);
  if (s.killPending || !s.complete) return;
  if (s.autoKill) {
    MarkKill(index, true);
  } else {
    // Kept for a later Restart, but out of the running passes.
    s.playing = false;
  }
}

void TweenEngine::Update(double deltaTime, double unscaledDeltaTime) {
  {
    DepthGuard guard(depth_);
    // Tweens made during this pass wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t index = active_[i];
      Slot& s = slots_[index];
      // Children are skipped here because their sequence moves them; running them twice would
      // double their time.
      if (!s.inUse || s.killPending || s.parent != kNone || !s.playing) continue;
      if (!Alive(s)) {
        // A lost link ends the tween with onKill but without completing it.
        MarkKill(index, true);
        continue;
      }
      Advance(index, s.unscaled ? unscaledDeltaTime : deltaTime);
    }
  }
  Flush();
}

Tween TweenEngine::Create(Getter getter, Setter setter, const glm::vec4& end, float duration, int dimensions) {
  const uint32_t index = Acquire(false);
  Slot& s = slots_[index];
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  s.endInput = end;
  // A negative duration becomes 0, which finishes on the first step after the delay.
  s.duration = std::max(duration, 0.0f);
  s.dimensions = std::clamp(dimensions, 1, 4);
  return Tween(index, s.generation);
}

Sequence TweenEngine::CreateSequence() {
  const uint32_t index = Acquire(true);
  return Sequence(index, slots_[index].generation);
}

// Hands a fresh tween over to the sequence at the given time. Its length is fixed here: a delay of
// 0.5 and 2 loops of 1 second placed at 1 give length 2.5 and extend the sequence to 3.5.
void TweenEngine::AddToSequence(uint32_t seq, double at, Tween child, bool isJoin) {
  Slot& s = slots_[seq];
  Slot* c = Resolve(child);
  if (!c) {
    Log()->warn("a dead tween cannot join a sequence");
    return;
  }
  if (child.index_ == seq || c->parent != kNone || c->startedOnce) {
    Log()->warn("a tween that already runs or sits in a sequence cannot join another");
    return;
  }
  // An infinite length would make the sequence's own duration infinite.
  if (c->loops < 0) {
    Log()->warn("an endless tween in a sequence runs one loop");
    c->loops = 1;
  }
  c->parent = seq;
  c->elapsed = 0;
  // The child still stands in active_ until the next flush; the parent test keeps the passes off
  // it meanwhile.
  compactActive_ = true;
  Item item;
  item.at = std::max(at, 0.0);
  item.length = TotalLength(*c);
  item.child = child.index_;
  // Read by Join; Insert puts the former value back afterwards.
  s.lastAppendAt = item.at;
  s.items.push_back(std::move(item));
  s.duration = std::max<double>(s.duration, s.items.back().at + s.items.back().length);
  (void)isJoin;
}

void TweenEngine::CompleteTween(uint32_t index) {
  Slot& s = slots_[index];
  if (s.complete) return;
  DepthGuard guard(depth_);
  if (s.loops < 0) {
    // Endless: finish the loop it is in.
    const double p = std::max(s.elapsed - s.delay, 0.0);
    const int loop = s.duration > 0 ? static_cast<int>(std::floor(p / s.duration)) : 0;
    // With a duration of 2 and 5 seconds run, the tween is in loop index 2, so it gets 3 loops and
    // jumps to 6.
    s.loops = loop + 1;
  }
  Goto(index, TotalLength(s));
  if (s.parent == kNone && !s.killPending && s.complete) {
    if (s.autoKill) {
      MarkKill(index, true);
    } else {
      s.playing = false;
    }
  }
}

// The captured start is kept, so the run repeats from the same values instead of the present ones,
// and onStart does not fire again.
void TweenEngine::RestartTween(uint32_t index, bool play) {
  Slot& s = slots_[index];
  if (s.captured) {
    if (s.isSequence) {
      RewindChildren(index);
    } else {
      ApplyValue(s, 0, 0);
    }
  }
  s.elapsed = 0;
  s.complete = false;
  s.completedLoops = 0;
  s.prevPosition = -1;
  s.playing = play;
}

// Matches by address alone. Children are passed over, so a sequence is found by its own target.
// The count includes tweens that completing has already auto-killed.
int TweenEngine::KillTarget(const void* target, bool complete) {
  int count = 0;
  {
    DepthGuard guard(depth_);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t index = active_[i];
      Slot& s = slots_[index];
      if (!s.inUse || s.killPending || s.parent != kNone || s.target != target) continue;
      if (complete) CompleteTween(index);
      MarkKill(index, true);
      ++count;
    }
  }
  Flush();
  return count;
}

int TweenEngine::CompleteTarget(const void* target) {
  int count = 0;
  {
    DepthGuard guard(depth_);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t index = active_[i];
      Slot& s = slots_[index];
      // Tweens kept after completion are neither run again nor counted.
      if (!s.inUse || s.killPending || s.parent != kNone || s.target != target || s.complete) continue;
      CompleteTween(index);
      ++count;
    }
  }
  Flush();
  return count;
}

int TweenEngine::PauseTarget(const void* target) {
  int count = 0;
  // No callback runs in this loop, so active_ cannot change while it is walked.
  for (uint32_t index : active_) {
    Slot& s = slots_[index];
    if (s.inUse && !s.killPending && s.parent == kNone && s.target == target && s.playing) {
      s.playing = false;
      ++count;
    }
  }
  return count;
}

int TweenEngine::PlayTarget(const void* target) {
  int count = 0;
  for (uint32_t index : active_) {
    Slot& s = slots_[index];
    // Completed tweens stay stopped, as in Tween::Play.
    if (s.inUse && !s.killPending && s.parent == kNone && s.target == target && !s.playing && !s.complete) {
      s.playing = true;
      ++count;
    }
  }
  return count;
}

bool TweenEngine::IsTweening(const void* target) const {
  for (uint32_t index : active_) {
    const Slot& s = slots_[index];
    // Paused tweens and those still in their delay count as well.
    if (s.inUse && !s.killPending && s.parent == kNone && s.target == target && !s.complete) return true;
  }
  return false;
}

int TweenEngine::KillAll(bool complete) {
  int count = 0;
  {
    DepthGuard guard(depth_);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t index = active_[i];
      Slot& s = slots_[index];
      if (!s.inUse || s.killPending || s.parent != kNone) continue;
      if (complete) CompleteTween(index);
      MarkKill(index, true);
      ++count;
    }
  }
  Flush();
  return count;
}

void TweenEngine::MarkShortestAngles(Tween& tween) {
  // Takes effect when the engine captures the start, so it must be set before the first run; From
  // does its own capture without it.
  if (Slot* s = Get().Resolve(tween)) s->shortestAngles = true;
}

void TweenEngine::Reset() {
  for (uint32_t index : active_) {
    Slot& s = slots_[index];
    // Kill callbacks are left out, which also keeps active_ unchanged during this loop. Capacity
    // stays as it has grown.
    if (s.inUse && !s.killPending && s.parent == kNone) MarkKill(index, false);
  }
  Flush();
  defaultEase_ = Ease::OutQuad;
}

}  // namespace eng
