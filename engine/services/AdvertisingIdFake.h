#pragma once
// The tests' advertising-id query: answers at once, holds the answer until
// Answer() (late), never answers, or cannot start; counts the queries.
#include <vector>

#include "engine/services/AdvertisingId.h"

namespace eng {

class AdvertisingIdFake : public AdvertisingIdService {
 public:
  enum class Mode { AtOnce, Late, Never, CannotStart };

  void SetMode(Mode mode) { mode_ = mode; }
  void SetAnswer(AdvertisingIdAnswer answer) { answer_ = std::move(answer); }

  bool RequestAdvertisingIdAsync(Callback onAnswer) override {
    ++queries_;
    switch (mode_) {
      case Mode::CannotStart: return false;
      case Mode::AtOnce:
        if (onAnswer) onAnswer(answer_);
        return true;
      case Mode::Late: held_.push_back(std::move(onAnswer)); return true;
      case Mode::Never: return true;
    }
    return true;
  }
  // Delivers every held query; returns how many.
  size_t Answer() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& callback : held) {
      if (callback) callback(answer_);
    }
    return held.size();
  }
  int Queries() const { return queries_; }

 private:
  Mode mode_ = Mode::AtOnce;
  AdvertisingIdAnswer answer_{"00000000-0000-4000-8000-000000000000", true, ""};
  std::vector<Callback> held_;
  int queries_ = 0;
};

}  // namespace eng
