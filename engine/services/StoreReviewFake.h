#pragma once
// The tests' review flow: each step answers with the scripted code after the
// scripted real-time delay (0: on the next wait), and every call is kept.
#include <string>
#include <vector>

#include "engine/services/StoreReview.h"

namespace eng {

class StoreReviewFake : public StoreReviewService {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  void ScriptRequest(ReviewErrorCode code, double delaySeconds = 0) {
    requestCode_ = code;
    requestDelay_ = delaySeconds;
  }
  void ScriptLaunch(ReviewErrorCode code, double delaySeconds = 0) {
    launchCode_ = code;
    launchDelay_ = delaySeconds;
  }
  // "request", then "launch:<token>", in call order.
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  ReviewErrorCode requestCode_ = ReviewErrorCode::NoError;
  ReviewErrorCode launchCode_ = ReviewErrorCode::NoError;
  double requestDelay_ = 0;
  double launchDelay_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace eng
