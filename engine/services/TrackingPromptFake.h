#pragma once
// The tests' tracking permission: the status the test sets (`unknown` at
// first); a request is answered at once, or held until Answer when the test
// asks to hold it.
#include <vector>

#include "engine/services/TrackingPrompt.h"

namespace eng {

class TrackingPromptFake : public TrackingPromptService {
 public:
  AppTrackingStatus Status() const override { return status; }
  void Request(Answer answer) override {
    ++requests_;
    if (holdAnswers) {
      held_.push_back(std::move(answer));
    } else if (answer) {
      answer(status);
    }
  }
  // Answers every held request with the status now.
  void AnswerHeld() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& answer : held) {
      if (answer) answer(status);
    }
  }
  int Requests() const { return requests_; }

  AppTrackingStatus status = AppTrackingStatus::unknown;
  bool holdAnswers = false;

 private:
  std::vector<Answer> held_;
  int requests_ = 0;
};

}  // namespace eng
