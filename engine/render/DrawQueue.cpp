#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {
bool ByKey(const QueueItem& a, const QueueItem& b) { return a.key < b.key; }

constexpr int kLast = DrawKey::kWords - 1;

bool SamePrefix(const DrawKey& a, const DrawKey& b) {
  for (int w = 0; w < kLast; ++w) {
    if (a.words[w] != b.words[w]) return false;
  }
  return true;
}

// Sorts a batch by key. A big board's batch holds a handful of kinds (queue,
// orders, material, mesh: all but the last word) and comes mostly in the order
// of the last word within each kind: the items are dealt into their kinds in
// place, and a kind is sorted only when it is out of order. Batches of many
// kinds (distances back to front) are sorted whole.
void SortBatch(std::vector<QueueItem>& items) {
  constexpr size_t kMinDealt = 1024;
  constexpr size_t kMaxKinds = 16;
  const size_t n = items.size();
  if (n < kMinDealt) {
    std::sort(items.begin(), items.end(), ByKey);
    return;
  }
  std::array<DrawKey, kMaxKinds> kinds;
  std::array<size_t, kMaxKinds> counts{};
  size_t kindCount = 0;
  size_t last = 0;
  for (const QueueItem& item : items) {
    if (kindCount == 0 || !SamePrefix(item.key, kinds[last])) {
      last = 0;
      while (last < kindCount && !SamePrefix(item.key, kinds[last])) ++last;
      if (last == kindCount) {
        if (kindCount == kMaxKinds) {
          std::sort(items.begin(), items.end(), ByKey);
          return;
        }
        kinds[kindCount++] = item.key;
      }
    }
    ++counts[last];
  }
  // The kinds in key order (the last word plays no part between kinds).
  std::array<size_t, kMaxKinds> order;
  for (size_t k = 0; k < kindCount; ++k) order[k] = k;
  std::sort(order.begin(), order.begin() + kindCount,
            [&](size_t a, size_t b) { return kinds[a] < kinds[b]; });
  std::array<size_t, kMaxKinds> begin{}, next{}, end{};
  size_t at = 0;
  for (size_t r = 0; r < kindCount; ++r) {
    const size_t k = order[r];
    begin[k] = next[k] = at;
    at += counts[k];
    end[k] = at;
  }
  auto kindOf = [&](const QueueItem& item) {
    size_t k = 0;
    while (!SamePrefix(item.key, kinds[k])) ++k;
    return k;
  };
  // Each item is swapped straight to its kind's next free place.
  for (size_t r = 0; r < kindCount; ++r) {
    const size_t k = order[r];
    while (next[k] < end[k]) {
      size_t home = kindOf(items[next[k]]);
      while (home != k) {
        std::swap(items[next[k]], items[next[home]++]);
        home = kindOf(items[next[k]]);
      }
      ++next[k];
    }
  }
  for (size_t k = 0; k < kindCount; ++k) {
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin[k]);
    const auto stop = items.begin() + static_cast<std::ptrdiff_t>(end[k]);
    if (!std::is_sorted(first, stop, ByKey)) std::sort(first, stop, ByKey);
  }
}
}  // namespace

void DrawQueue::Order() {
  // Insertion sort: linear for an order that is still right, cheap for a few
  // items out of place; past a budget of moves the order changed too much.
  const size_t n = items_.size();
  size_t budget = n * 4 + 64;
  bool repaired = true;
  for (size_t i = 1; i < n && repaired; ++i) {
    if (!ByKey(items_[i], items_[i - 1])) continue;
    QueueItem moving = items_[i];
    size_t j = i;
    while (j > 0 && ByKey(moving, items_[j - 1])) {
      items_[j] = items_[j - 1];
      --j;
      if (budget-- == 0) {
        repaired = false;
        break;
      }
    }
    items_[j] = moving;
  }
  if (!repaired) {
    SortBatch(items_);
    ++fullSorts_;
  }
  if (newcomers_.empty()) return;
  if (newcomers_.size() > n) ++fullSorts_;
  SortBatch(newcomers_);
  if (items_.empty()) {
    items_.swap(newcomers_);
    newcomers_.clear();
    return;
  }
  merged_.clear();
  merged_.reserve(n + newcomers_.size());
  std::merge(items_.begin(), items_.end(), newcomers_.begin(), newcomers_.end(), std::back_inserter(merged_), ByKey);
  items_.swap(merged_);
  newcomers_.clear();
  // A whole board's worth of scratch is not kept for frames that need none.
  constexpr size_t kKeep = 16384;
  if (merged_.capacity() > kKeep) std::vector<QueueItem>().swap(merged_);
  if (newcomers_.capacity() > kKeep) std::vector<QueueItem>().swap(newcomers_);
}

}  // namespace eng
