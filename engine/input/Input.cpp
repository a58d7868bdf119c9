/*
 * Queues raw input as it arrives and turns it into per-frame state. The On methods append to
 * queues; BeginFrame swaps those out, ages the touches of the previous frame, then replays pointer
 * events in order, putting back those that would hide a phase from the game. Install ties this to
 * the frame hook, running BeginFrame before the recogniser so that gestures see the touches of the
 * same frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/base/FrameHooks.h"
#include "engine/base/Clock.h"
#include "engine/input/GestureRecognizer.h"

namespace eng {

Input& Input::Get() {
  static Input* input = new Input();
  return *input;
}

void Input::OnPointer(const PointerEvent& event) {
  // Only the left mouse button acts as a finger.
  if (event.fromMouse && event.phase != PointerEvent::Phase::Move && event.button != 1) return;
  queue_.push_back(event);
}

void Input::OnKey(const KeyEvent& event) { keyQueue_.push_back(event); }
void Input::OnWheel(const WheelEvent& event) { wheelQueue_.push_back(event); }
void Input::OnText(const std::string& utf8) { textQueue_ += utf8; }

Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const { return const_cast<Input*>(this)->Find(fingerId); }

bool Input::AnyDown() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.IsDown(); });
}

void Input::BeginFrame() {
  const double now = Clock::Get().UnscaledTime();
  // The swap hands over what has arrived, and the clear discards last frame's list, which the swap
  // left in the queue and which would otherwise be delivered again.
  wheels_.swap(wheelQueue_);
  wheelQueue_.clear();
  keys_.swap(keyQueue_);
  keyQueue_.clear();
  text_.swap(textQueue_);
  textQueue_.clear();
  // Ended and canceled touches have had their one frame.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return !t.IsDown(); }),
                 touches_.end());
  std::vector<glm::vec2> before;
  before.reserve(touches_.size());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
    before.push_back(t.position);
  }
  // Touches from this index on begin this frame and keep a zero delta.
  const size_t carried = touches_.size();

  std::vector<PointerEvent> events;
  events.swap(queue_);
  std::vector<int> deferredFingers;
  for (const PointerEvent& e : events) {
    const bool deferred = std::find(deferredFingers.begin(), deferredFingers.end(), e.pointerId) != deferredFingers.end();
    Touch* t = Find(e.pointerId);
    const double at = e.time > 0 ? e.time : now;
    // What this frame can no longer show waits for the next one, with every
    // later event of that finger.
    auto defer = [&] {
      queue_.push_back(e);
      if (!deferred) deferredFingers.push_back(e.pointerId);
    };
    if (deferred) {
      defer();
      continue;
    }
    switch (e.phase) {
      case PointerEvent::Phase::Down: {
        if (t && t->IsDown()) break;  // a repeated down
        // The finger lifted earlier in this frame, so a new press waits until that end has been
        // shown.
        if (t) {
          defer();
          break;
        }
        Touch n;
        n.fingerId = e.pointerId;
        n.phase = TouchPhase::Began;
        n.position = n.startPosition = e.position;
        n.time = n.startTime = at;
        n.fromMouse = e.fromMouse;
        // With no tap to continue this is 0 + 1; a press continuing a tap counted 1 gets 2.
        n.tapCount = ContinueTap(at, e.position) + 1;
        touches_.push_back(n);
        break;
      }
      case PointerEvent::Phase::Move: {
        if (!t) break;  // hovering mouse
        if (!t->IsDown()) {
          defer();
          break;
        }
        t->position = e.position;
        t->time = at;
        // Began is left alone, so a press that moves at once still shows its first phase.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        break;
      }
      case PointerEvent::Phase::Up:
      case PointerEvent::Phase::Cancel: {
        if (!t) break;
        // For a down and up in one batch, this frame keeps Began and the up returns to the queue;
        // next frame the touch is carried over as Stationary and then becomes Ended.
        if (t->phase == TouchPhase::Began || !t->IsDown()) {
          defer();
          break;
        }
        t->position = e.position;
        t->time = at;
        t->phase = e.phase == PointerEvent::Phase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        // Only the start and release points are compared, and a canceled touch never counts as a
        // tap.
        if (t->phase == TouchPhase::Ended && glm::length(t->position - t->startPosition) <= kMultiTapPixels) {
          recentTaps_.push_back({at, t->position, t->tapCount});
        }
        break;
      }
    }
  }
  for (size_t i = 0; i < carried; ++i) {
    Touch& t = touches_[i];
    // Several moves add up to one delta. touches_ is not sorted or erased from before this loop,
    // so i still matches before[i].
    t.deltaPosition = t.position - before[i];
    if (t.phase == TouchPhase::Moved && t.deltaPosition == glm::vec2(0.0f)) t.phase = TouchPhase::Stationary;
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

void Input::Install() {
  SetInputEventSink(this);
  FrameHooks::Get().AddFrameBegin([] {
    Input::Get().BeginFrame();
    GestureRecognizer::Get().Update(Input::Get().Touches());
  });
}

void Input::Reset() {
  queue_.clear();
  touches_.clear();
  wheelQueue_.clear();
  wheels_.clear();
  keyQueue_.clear();
  keys_.clear();
  textQueue_.clear();
  text_.clear();
  recentTaps_.clear();
}

int Input::ContinueTap(double at, glm::vec2 position) {
  // The time runs from the earlier tap's release to this press.
  std::erase_if(recentTaps_, [at](const RecentTap& r) { return at - r.time > kMultiTapSeconds; });
  auto best = recentTaps_.end();
  float bestDistance = kMultiTapPixels;
  for (auto it = recentTaps_.begin(); it != recentTaps_.end(); ++it) {
    const float d = glm::length(position - it->position);
    if (d <= bestDistance) {
      bestDistance = d;
      best = it;
    }
  }
  if (best == recentTaps_.end()) return 0;
  const int count = best->count;
  recentTaps_.erase(best);  // one tap is continued by one touch only
  return count;
}

}  // namespace eng
