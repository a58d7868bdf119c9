/*
 * Shows a list whose items may differ in length, building only those in sight. Each index has a
 * length, assumed until its item is first built and measured, and the start positions are running
 * sums rebuilt when startsDirty_ is set. FillSpan() finds the first visible item by binary search,
 * then builds and measures forward until the span is full. Code that changes a length, the count
 * or the padding must mark the starts dirty before they are read again.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RecyclingListView, "UI.RecyclingListView")

void RecyclingListView::Init(int count, ItemGetter getter, const RecyclingListSettings& settings) {
  settings_ = settings;
  SetSmoothDumpRate(settings.smoothDumpRate);
  SetSnapVelocityThreshold(settings.snapVelocityThreshold);
  settings_.itemSize = std::max(0.0f, FiniteOr0(settings.itemSize));
  sizes_.clear();
  known_.clear();
  measured_ = false;
  // Set before the count goes to the base class, because OnCountChanged() gives new entries this
  // length.
  assumed_ = settings_.itemSize;
  RecyclingView::Init(count, std::move(getter));
}

void RecyclingListView::SetPadding(const Padding& p) {
  padding_ = {FiniteOr0(p.left), FiniteOr0(p.right), FiniteOr0(p.top), FiniteOr0(p.bottom)};
  startsDirty_ = true;
}

void RecyclingListView::OnCountChanged() {
  // Indexes that remain keep their measured lengths; only added ones get the assumed length.
  sizes_.resize(static_cast<size_t>(count_), assumed_);
  known_.resize(static_cast<size_t>(count_), false);
  startsDirty_ = true;
}

// Lengths 100 and 50 with padding 20 and spacing 10 start at 20 and 130.
void RecyclingListView::EnsureStarts() {
  if (!startsDirty_ && starts_.size() == sizes_.size()) return;
  starts_.resize(sizes_.size());
  float at = PadStart();
  for (size_t i = 0; i < sizes_.size(); ++i) {
    starts_[i] = at;
    at += sizes_[i] + spacing_;
  }
  startsDirty_ = false;
}

float RecyclingListView::ItemStart(int index) {
  EnsureStarts();
  if (starts_.empty()) return PadStart();
  return starts_[static_cast<size_t>(std::clamp(index, 0, count_ - 1))];
}

float RecyclingListView::ItemLength(int index) const {
  if (index < 0 || index >= count_) return 0.0f;
  return sizes_[static_cast<size_t>(index)];
}

float RecyclingListView::ContentLength() {
  EnsureStarts();
  if (starts_.empty()) return PadStart() + PadEnd();
  // Built from the last item's end, so no spacing is counted after it.
  return starts_.back() + sizes_.back() + PadEnd();
}

// The search needs item ends that do not decrease with the index. Ends 100, 210 and 320 with s =
// 105 give index 1; when no item ends after s the result is count_.
int RecyclingListView::FirstEndingAfter(float s) {
  EnsureStarts();
  int lo = 0, hi = count_;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (starts_[mid] + sizes_[mid] > s) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

bool RecyclingListView::Measure(int index, RecycledItem& item) {
  UiRect* rect = item.Object().GetComponent<UiRect>();
  float size = 0.0f;
  if (rect) {
    // Along the list an item is as long as its own size says.
    glm::vec2 lo = rect->AnchorMin(), hi = rect->AnchorMax();
    if (axis_ == ListAxis::Vertical) lo.y = hi.y = 1.0f;
    else lo.x = hi.x = 0.0f;
    rect->SetAnchors(lo, hi);
    size = std::max(0.0f, FiniteOr0(PreferredSizeOf(*rect, ViewBox().size.x)[MainAxis()]));
  }
  bool moved = false;
  // The first measured item supplies the guess when no length was set: if it is 80, every
  // unmeasured item becomes 80. This happens once per Init(), so later items change only their own
  // entry.
  if (!measured_) {
    measured_ = true;
    if (!(assumed_ > 0)) {
      assumed_ = size;
      for (size_t i = 0; i < sizes_.size(); ++i) {
        if (!known_[i] && sizes_[i] != size) {
          sizes_[i] = size;
          moved = true;
        }
      }
    }
  }
  const size_t i = static_cast<size_t>(index);
  if (sizes_[i] != size) moved = true;
  sizes_[i] = size;
  known_[i] = true;
  // The sums after this item are stale now; EnsureStarts() rebuilds them at the next read.
  if (moved) startsDirty_ = true;
  return moved;
}

// Returns true when a measured length differed from the assumed one, meaning that item positions
// have shifted.
bool RecyclingListView::FillSpan(float s, float length) {
  if (count_ <= 0) {
    RecycleOutside(0, -1);
    return false;
  }
  bool moved = false;
  // Nothing known of any size yet (a list starts at its top): learn the first's.
  if (!measured_ && !(assumed_ > 0)) {
    // Only an item that was not already shown is measured; one that stays in view keeps its
    // recorded length.
    const bool fresh = !IsShown(0);
    if (RecycledItem* item = BuildItem(0); item && fresh) moved = Measure(0, *item) || moved;
    if (IsDestroyed()) return false;
  }
  EnsureStarts();
  const float end = s + length;
  const int first = FirstEndingAfter(s);
  // Free what will surely go before building, so the pools hand it out again.
  int guessLast = first - 1;
  while (guessLast + 1 < count_ && starts_[guessLast + 1] < end) ++guessLast;
  RecycleOutside(first, guessLast);
  int last = first - 1;
  if (first < count_) {
    // Advances by the lengths just measured, not by starts_, which Measure() may have made stale.
    // With a span of 300, no spacing and a guess of 100, items that turn out to be 50 long lead to
    // six being built instead of three.
    float at = starts_[first];
    for (int i = first; i < count_ && at < end; ++i) {
      const bool fresh = !IsShown(i);
      RecycledItem* item = BuildItem(i);
      // Checked before sizes_ is used, since building may have destroyed the list.
      if (IsDestroyed()) return false;
      if (item && fresh) moved = Measure(i, *item) || moved;
      last = i;
      at += sizes_[i] + spacing_;
    }
  }
  // Items longer than guessed fill the span sooner, so some kept by the first call may now lie
  // outside.
  RecycleOutside(first, last);
  return moved;
}

void RecyclingListView::PlaceItem(int index, RecycledItem& item) {
  UiRect* rect = item.Object().GetComponent<UiRect>();
  if (!rect) return;
  EnsureStarts();
  const float start = starts_[static_cast<size_t>(index)];
  const float size = sizes_[static_cast<size_t>(index)];
  glm::vec2 lo = rect->AnchorMin(), hi = rect->AnchorMax();
  glm::vec2 at = rect->AnchoredPosition();
  const glm::vec2 pivot = rect->Pivot();
  if (axis_ == ListAxis::Vertical) {
    lo.y = hi.y = 1.0f;
    // Start 130, length 50 and a centred pivot give y = -130 - 25 = -155.
    at.y = -start - (1.0f - pivot.y) * size;
    // Equal anchors across the list mean a fixed width, so the item is pinned after the left
    // padding. Differing anchors stretch it with the parent, and its horizontal placement is left
    // alone.
    if (lo.x == hi.x) {
      lo.x = hi.x = 0.0f;
      at.x = padding_.left + pivot.x * rect->SizeDelta().x;
    }
  } else {
    lo.x = hi.x = 0.0f;
    at.x = start + pivot.x * size;
    if (lo.y == hi.y) {
      lo.y = hi.y = 1.0f;
      at.y = -padding_.top - (1.0f - pivot.y) * rect->SizeDelta().y;
    }
  }
  rect->SetAnchors(lo, hi);
  rect->SetAnchoredPosition(at);
}

void RecyclingListView::NotifySnapNearest(int nearest) {
  if (!onSnapNearestChanged) return;
  // The copy keeps the callable alive if the hook reassigns the member during the call.
  auto hook = onSnapNearestChanged;
  hook(*this, nearest);
}

void RecyclingListView::ReadFields(TemplateFields& f) {
  RecyclingView::ReadFields(f);
  std::string axis;
  if (f.Read("axis", axis)) {
    // Any other text selects a vertical list.
    axis_ = axis == "Horizontal" || axis == "LeftToRight" ? ListAxis::Horizontal : ListAxis::Vertical;
  }
  glm::vec4 padding{0.0f};  // left, right, top, bottom
  if (f.Read("padding", padding)) SetPadding({padding.x, padding.y, padding.z, padding.w});
  float v = spacing_;
  if (f.Read("spacing", v)) SetSpacing(v);
  v = settings_.itemSize;
  if (f.Read("itemSize", v)) settings_.itemSize = std::max(0.0f, FiniteOr0(v));
}

}  // namespace eng
