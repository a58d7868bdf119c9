// Snapping of recycling lists and grids: the nearest index and its notice,
// snap targets and the eased move to them.
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/ui/RecyclingView.h"

namespace eng {

namespace {

// Closer than this (units) the snap has arrived.
constexpr float kSnapArrived = 0.1f;

float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void RecyclingView::SetSnapPivots(const glm::vec2& item, const glm::vec2& viewport) {
  snapItemPivot_ = FiniteOr0(item);
  snapViewportPivot_ = FiniteOr0(viewport);
}

void RecyclingView::SetSmoothDumpRate(float seconds) { smoothDumpRate_ = std::max(0.0f, FiniteOr0(seconds)); }

void RecyclingView::SetSnapVelocityThreshold(float unitsPerSecond) {
  const float v = std::isnan(unitsPerSecond) ? 0.0f : unitsPerSecond;
  snapVelocityThreshold_ = std::max(0.0f, v);
}

void RecyclingView::SetSnapTargetIndex(int index, float seconds) {
  if (count_ <= 0) {
    ClearSnapTarget();
    return;
  }
  snapTarget_ = std::clamp(index, 0, count_ - 1);
  snapSeconds_ = std::isfinite(seconds) ? seconds : -1.0f;
  snapping_ = false;  // starts again from where it is
}

void RecyclingView::ClearSnapTarget() {
  snapTarget_ = -1;
  snapping_ = false;
}

float RecyclingView::ItemSnapOffset(int index) {
  const float size = SnapLengthOf(index);
  return MainAxis() == 1 ? (1.0f - snapItemPivot_.y) * size : snapItemPivot_.x * size;
}

float RecyclingView::ViewSnapOffset() const {
  const float length = ViewLength();
  return MainAxis() == 1 ? (1.0f - snapViewportPivot_.y) * length : snapViewportPivot_.x * length;
}

float RecyclingView::SnapScrollOf(int index) {
  return std::clamp(StartOf(index) + ItemSnapOffset(index) - ViewSnapOffset(), 0.0f, MaxScroll());
}

void RecyclingView::UpdateNearest() {
  int best = -1;
  if (count_ > 0) {
    const float point = Scroll() + ViewSnapOffset();
    float bestDistance = 0.0f;
    // Ties (the cells of one grid line) go to the lowest index.
    auto consider = [&](int i) {
      const float d = std::abs(StartOf(i) + ItemSnapOffset(i) - point);
      if (best < 0 || d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    };
    const std::vector<int> shown = ShownIndices();
    if (!shown.empty()) {
      for (int i : shown) consider(i);
    } else {
      // Nothing in sight (the view was pulled past an end): the closer end.
      consider(0);
      consider(count_ - 1);
    }
  }
  if (best == nearest_) return;
  nearest_ = best;
  const auto hold = shared_from_this();
  try {
    NotifySnapNearest(best);
  } catch (const std::exception& e) {
    GetLogger("UiLists")->error("recycling view '{}': the nearest-item notice threw: {}", Object().Name(), e.what());
  }
}

bool RecyclingView::SteerContent(glm::vec2& position, float dt) {
  if (!snap_ || count_ <= 0) return false;
  if (!snapping_) {
    if (std::abs(Velocity()[MainAxis()]) >= snapVelocityThreshold_) return false;
    if (snapTarget_ < 0 && nearest_ < 0) return false;
    snapping_ = true;
    snapSpeed_ = 0.0f;
    snapFrom_ = Scroll();
    snapElapsed_ = 0.0f;
  }
  const int target = snapTarget_ >= 0 ? snapTarget_ : std::clamp(nearest_, 0, count_ - 1);
  const float want = SnapScrollOf(target);
  const float now = MainAxis() == 1 ? position.y : -position.x;
  float next;
  if (snapSeconds_ > 0.0f && snapTarget_ >= 0) {
    snapElapsed_ += dt;
    next = snapFrom_ + (want - snapFrom_) * Smoothstep(std::min(1.0f, snapElapsed_ / snapSeconds_));
  } else {
    next = SmoothDamp(now, want, snapSpeed_, smoothDumpRate_, dt);
  }
  if (std::abs(next - want) < kSnapArrived) {
    next = want;
    snapping_ = false;
    snapTarget_ = -1;
  }
  if (MainAxis() == 1) position.y = next;
  else position.x = -next;
  StopMovement();
  return true;
}

void RecyclingView::OnBeginDrag(const UiPointer& p) {
  // A new drag takes over; what it asks for during the drag is kept.
  ClearSnapTarget();
  ScrollView::OnBeginDrag(p);
}

}  // namespace eng
