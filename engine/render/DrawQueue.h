#pragma once
// The order one camera draws one queue (opaque or transparent) in, kept from
// frame to frame. Each frame the items still in view keep their places with
// fresh keys, a few moved keys are put right by insertion, and the newcomers
// are sorted among themselves and merged in: a still or slowly moving view
// costs a pass over what it draws, not a sort. Only when most of the order
// changed (the first frame, a cut to another view) is it sorted whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Compared word by word, the first word first.
struct DrawKey {
  static constexpr int kWords = 6;
  uint64_t words[kWords] = {};

  bool operator<(const DrawKey& o) const {
    for (int i = 0; i < kWords; ++i) {
      if (words[i] != o.words[i]) return words[i] < o.words[i];
    }
    return false;
  }
};

class Mesh;

class Material;

struct QueueItem {
  DrawKey key;
  const Mesh* mesh = nullptr;          // what is drawn this frame (the renderer's, or a coarse stand-in)
  const Material* material = nullptr;  // of the submesh, when the key was made
  uint32_t slot = 0;                   // the renderer's entry
  uint32_t generation = 0;             // of the entry, so a reused slot is told apart
  uint64_t entryStamp : 56 = 0;        // the entry's refresh its key was made after
  uint64_t submesh : 8 = 0;            // below 64: an entry draws at most that many
};

class DrawQueue {
 public:
  // Keeps the items for which keep(item) answers true (it may rewrite the
  // item's key); drops the others.
  template <class Keep>
  void Retain(Keep&& keep) {
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (keep(items_[i])) items_[out++] = items_[i];
    }
    items_.resize(out);
  }
  void AddNewcomer(const QueueItem& item) { newcomers_.push_back(item); }
  // Room for n newcomers at once (a big board's first frame queues every piece).
  void ReserveNewcomers(size_t n) { newcomers_.reserve(n); }
  // Puts the kept items in order and merges the newcomers in.
  void Order();

  const std::vector<QueueItem>& Items() const { return items_; }
  void Clear() {
    items_.clear();
    newcomers_.clear();
  }
  // Whole sorts so far (the rest were repairs); for tests.
  uint64_t FullSorts() const { return fullSorts_; }
  // What the kept keys were made with: the owner's stamp of everything a key
  // reads but the entry (orders, queues, the view where it matters).
  std::array<uint64_t, 3> keyStamp{};

 private:
  std::vector<QueueItem> items_;
  std::vector<QueueItem> newcomers_;
  std::vector<QueueItem> merged_;
  uint64_t fullSorts_ = 0;
};

}  // namespace eng
