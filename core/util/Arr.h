/*
 * Static helpers of two kinds: those taking a non-const vector edit it in place, while the others
 * leave the source alone and return a new value. Position arguments first pass through
 * UtilSet::NormalizationPosition, which receives start and length by name and prepares them for
 * use as iterator offsets. Calls that cannot work, such as taking an element from an empty vector,
 * are checked through Guard::Requires before the data is touched.
 */
#pragma once
// Array helpers in the manner of script arrays, over std::vector.
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/util/Guard.h"
#include "core/util/TextFormatter.h"
#include "core/util/UtilSet.h"

class Arr {
 public:
  template <class T>
  static int Push(std::vector<T>& source, const std::vector<T>& elements) {
    source.insert(source.end(), elements.begin(), elements.end());
    return static_cast<int>(source.size());
  }
  // Removes the normalised run and puts replacement in its place; returns the run.
  template <class T>
  static std::vector<T> Splice(std::vector<T>& source, int start, std::optional<int> length = std::nullopt,
                               const std::vector<T>& replacement = {}) {
    // Must come first: start and *length serve as raw offsets below, and length may arrive without
    // a value.
    UtilSet::NormalizationPosition(static_cast<int>(source.size()), start, length);
    auto first = source.begin() + start;
    auto last = first + *length;
    std::vector<T> removed(first, last);
    // Builds the new content separately, so the replacement may be shorter or longer than the run.
    // With 1, 2, 3, 4, a run of two from index 1 and the replacement 9, the source becomes 1, 9, 4
    // and 2, 3 is returned.
    std::vector<T> result(source.begin(), first);
    result.insert(result.end(), replacement.begin(), replacement.end());
    result.insert(result.end(), last, source.end());
    source = std::move(result);
    return removed;
  }
  template <class T>
  static T Pop(std::vector<T>& source) {
    Guard::Requires<InvalidOperationError>(!source.empty(), "Sequence contains no elements");
    T last = std::move(source.back());
    source.pop_back();
    return last;
  }
  template <class T>
  static T Shift(std::vector<T>& source) {
    Guard::Requires<InvalidOperationError>(!source.empty(), "Sequence contains no elements");
    T first = std::move(source.front());
    // Shifts every remaining element down one place, so the cost grows with the size, unlike Pop.
    source.erase(source.begin());
    return first;
  }
  template <class T>
  static int Unshift(std::vector<T>& source, const std::vector<T>& elements) {
    // The new elements keep their own order: 1, 2 put before 3 gives 1, 2, 3.
    source.insert(source.begin(), elements.begin(), elements.end());
    return static_cast<int>(source.size());
  }
  // Inserts copies of value at start and overwrites nothing: 1, 2, 3 with start 1, length 2 and
  // value 0 gives 1, 0, 0, 2, 3.
  template <class T>
  static std::vector<T> Fill(int start, int length, const T& value, const std::vector<T>& source = {}) {
    // Passed only because the call needs a length; the result uses just the adjusted start.
    std::optional<int> run;
    UtilSet::NormalizationPosition(static_cast<int>(source.size()), start, run);
    std::vector<T> result(source.begin(), source.begin() + start);
    // A negative length becomes 0, since converting it to size_t directly would give a huge count.
    result.insert(result.end(), static_cast<size_t>(std::max(length, 0)), value);
    result.insert(result.end(), source.begin() + start, source.end());
    return result;
  }
  template <class T, class P>
  static std::vector<T> Filter(const std::vector<T>& source, P predicate) {
    std::vector<T> result;
    std::copy_if(source.begin(), source.end(), std::back_inserter(result), predicate);
    return result;
  }
  template <class T, class F>
  static auto Map(const std::vector<T>& source, F function) {
    // The call inside decltype is not evaluated, so an empty source is fine and gives an empty
    // result.
    std::vector<decltype(function(source.front()))> result;
    for (const auto& item : source) result.push_back(function(item));
    return result;
  }
  template <class T>
  static std::vector<T> Merge(const std::vector<std::vector<T>>& arrays) {
    std::vector<T> result;
    for (const auto& a : arrays) result.insert(result.end(), a.begin(), a.end());
    return result;
  }
  template <class T, class F>
  static std::string Reduce(const std::vector<T>& source, F function, FormatArg initial) {
    // Folds from left to right and turns only the final value into text; an empty source gives the
    // formatted initial value.
    auto acc = initial;
    for (const auto& item : source) acc = function(acc, item);
    return TextFormatter::FormatValue(acc, "");
  }
  // Looks for match as one unbroken run and returns where it first begins: 6, 7 in 5, 6, 7, 6, 7
  // gives 1.
  template <class T>
  static int IndexOf(const std::vector<T>& source, const std::vector<T>& match) {
    // Without this test std::search would report an empty match at the beginning.
    if (match.empty()) return -1;
    auto it = std::search(source.begin(), source.end(), match.begin(), match.end());
    return it == source.end() ? -1 : static_cast<int>(it - source.begin());
  }
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& source, std::optional<int> seed = std::nullopt) {
    // Works on a copy, so the source keeps its order.
    std::vector<T> result = source;
    auto random = UtilSet::MakeRandom(seed);
    std::shuffle(result.begin(), result.end(), random);
    return result;
  }
  template <class T>
  static std::vector<T> Rand(const std::vector<T>& source, int number = 1) {
    auto shuffled = Shuffle(source);
    // Keeping the front of a shuffled copy picks no position twice. The count is held between 1
    // and the size: from three elements, 0 gives one and 10 gives three, while an empty source
    // gives none.
    shuffled.resize(std::min(shuffled.size(), static_cast<size_t>(std::max(number, 1))));
    return shuffled;
  }
  template <class T>
  static std::vector<T> Slice(const std::vector<T>& source, int start, std::optional<int> length = std::nullopt) {
    UtilSet::NormalizationPosition(static_cast<int>(source.size()), start, length);
    return std::vector<T>(source.begin() + start, source.begin() + start + *length);
  }
  // Returns only the chosen run, reversed, without the elements around it: 1, 2, 3, 4 with start 1
  // and length 2 gives 3, 2.
  template <class T>
  static std::vector<T> Reverse(const std::vector<T>& source, int start = 0, std::optional<int> length = std::nullopt) {
    auto run = Slice(source, start, length);
    std::reverse(run.begin(), run.end());
    return run;
  }
  template <class T>
  static std::vector<std::vector<T>> Chunk(const std::vector<T>& source, int size) {
    // A size of 0 would keep the loop below from advancing.
    Guard::Requires<ArgumentRangeError>(size > 0, "size must be above 0");
    std::vector<std::vector<T>> chunks;
    for (size_t i = 0; i < source.size(); i += static_cast<size_t>(size)) {
      // The end is capped at the source size, so the last chunk may be shorter: five elements in
      // chunks of 2 give 2, 2 and 1.
      chunks.emplace_back(source.begin() + static_cast<long>(i),
                          source.begin() + static_cast<long>(std::min(source.size(), i + static_cast<size_t>(size))));
    }
    return chunks;
  }
};
