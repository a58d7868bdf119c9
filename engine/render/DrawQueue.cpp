#include "engine/render/DrawQueue.h"

#include <algorithm>

namespace eng {
namespace {
bool ByKey(const QueueItem& a, const QueueItem& b) { return a.key < b.key; }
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
    std::sort(items_.begin(), items_.end(), ByKey);
    ++fullSorts_;
  }
  if (newcomers_.empty()) return;
  if (newcomers_.size() > n) ++fullSorts_;
  std::sort(newcomers_.begin(), newcomers_.end(), ByKey);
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
