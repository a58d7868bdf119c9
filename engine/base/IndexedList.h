#pragma once
// An unordered list of pointers with O(1) add and remove: a remove moves the
// last item into the hole. For the many-thousand registries of a big board
// (renderers, detail levels), where a linear search per remove would make
// clearing the board quadratic.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

template <class T>
class IndexedList {
 public:
  void Add(T* item) {
    if (!index_.emplace(item, items_.size()).second) return;
    items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = index_.find(item);
    if (it == index_.end()) return;
    const size_t slot = it->second;
    index_.erase(it);
    T* last = items_.back();
    items_.pop_back();
    if (last != item) {
      items_[slot] = last;
      index_[last] = slot;
    }
  }
  bool Contains(T* item) const { return index_.count(item) > 0; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T*>& Items() const { return items_; }
  void clear() {
    items_.clear();
    index_.clear();
  }

 private:
  std::vector<T*> items_;
  std::unordered_map<T*, size_t> index_;
};

}  // namespace eng
