#pragma once
// Per group of the board: the tiles of each palette colour and the daily
// picture's count of each. Every colour of the palette has its list and count,
// empty and zero ones included, but only lists with tiles and counts that are
// not zero take memory: a picture of a colour per cell would otherwise keep a
// list and a count for every colour in every group (gigabytes at 256 x 256).
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace DedodiZavo {

class TileProxy;
using TileList = std::vector<TileProxy*>;

// A list per palette colour 0 .. size()-1, visited in colour order.
class ColorTileMap {
 public:
  explicit ColorTileMap(int colorCount = 0) : colorCount_(std::max(colorCount, 0)) {}

  size_t size() const { return static_cast<size_t>(colorCount_); }
  bool empty() const { return colorCount_ == 0; }
  size_t count(int color) const { return Has(color) ? 1 : 0; }
  // The colour's list (empty when no tile has it); throws for a colour outside
  // the palette, as a map would for a missing key.
  const TileList& at(int color) const {
    if (!Has(color)) throw std::out_of_range("ColorTileMap: no such colour");
    const TileList* list = Stored(color);
    return list ? *list : None();
  }
  // The colour's list, or null outside the palette.
  const TileList* Find(int color) const {
    if (!Has(color)) return nullptr;
    const TileList* list = Stored(color);
    return list ? list : &None();
  }
  void Add(int color, TileProxy* tile) {
    if (!Has(color)) return;
    auto it = LowerBound(color);
    if (it == lists_.end() || it->first != color) it = lists_.insert(it, {color, {}});
    it->second.push_back(tile);
  }

  // Visits (colour, list) for every palette colour, empty lists included.
  class Iterator {
   public:
    std::pair<int, const TileList&> operator*() const {
      const bool stored = next_ != map_->lists_.end() && next_->first == color_;
      return {color_, stored ? next_->second : None()};
    }
    Iterator& operator++() {
      if (next_ != map_->lists_.end() && next_->first == color_) ++next_;
      ++color_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return color_ != o.color_; }

   private:
    friend class ColorTileMap;
    Iterator(const ColorTileMap* map, int color, std::vector<std::pair<int, TileList>>::const_iterator next)
        : map_(map), color_(color), next_(next) {}
    const ColorTileMap* map_;
    int color_;
    std::vector<std::pair<int, TileList>>::const_iterator next_;
  };
  Iterator begin() const { return Iterator(this, 0, lists_.begin()); }
  Iterator end() const { return Iterator(this, colorCount_, lists_.end()); }

 private:
  static const TileList& None() {
    static const TileList none;
    return none;
  }
  bool Has(int color) const { return color >= 0 && color < colorCount_; }
  std::vector<std::pair<int, TileList>>::const_iterator LowerBound(int color) const {
    return std::lower_bound(lists_.begin(), lists_.end(), color,
                            [](const std::pair<int, TileList>& e, int c) { return e.first < c; });
  }
  std::vector<std::pair<int, TileList>>::iterator LowerBound(int color) {
    return std::lower_bound(lists_.begin(), lists_.end(), color,
                            [](const std::pair<int, TileList>& e, int c) { return e.first < c; });
  }
  const TileList* Stored(int color) const {
    auto it = LowerBound(color);
    return it != lists_.end() && it->first == color ? &it->second : nullptr;
  }

  int colorCount_;
  std::vector<std::pair<int, TileList>> lists_;  // by colour, only those with tiles
};

// A count per palette colour, zero unless set.
class ColorCounts {
 public:
  explicit ColorCounts(int colorCount = 0) : colorCount_(std::max(colorCount, 0)) {}
  size_t size() const { return static_cast<size_t>(colorCount_); }
  size_t count(int color) const { return Has(color) ? 1 : 0; }
  // Throws for a colour outside the palette.
  int at(int color) const {
    if (!Has(color)) throw std::out_of_range("ColorCounts: no such colour");
    auto it = Find(color);
    return it != counts_.end() && it->first == color ? it->second : 0;
  }
  // Adds delta; the new count, or nothing outside the palette (false).
  bool Add(int color, int delta, int& now) {
    if (!Has(color)) return false;
    auto it = Find(color);
    if (it == counts_.end() || it->first != color) it = counts_.insert(it, {color, 0});
    it->second += delta;
    now = it->second;
    return true;
  }

 private:
  bool Has(int color) const { return color >= 0 && color < colorCount_; }
  std::vector<std::pair<int, int>>::iterator Find(int color) {
    return std::lower_bound(counts_.begin(), counts_.end(), color,
                            [](const std::pair<int, int>& e, int c) { return e.first < c; });
  }
  std::vector<std::pair<int, int>>::const_iterator Find(int color) const {
    return std::lower_bound(counts_.begin(), counts_.end(), color,
                            [](const std::pair<int, int>& e, int c) { return e.first < c; });
  }

  int colorCount_;
  std::vector<std::pair<int, int>> counts_;
};

}  // namespace DedodiZavo
