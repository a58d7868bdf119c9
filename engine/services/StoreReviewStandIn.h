#pragma once
// What the review flow does on a desktop: no store to ask, but each step takes
// the time a store takes (real seconds) and succeeds, and is logged.
#include "engine/services/StoreReview.h"

namespace eng {

class StoreReviewStandIn : public StoreReviewService {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  void SetDelays(double requestSeconds, double launchSeconds);
  int Requests() const { return requests_; }
  int Launches() const { return launches_; }

 private:
  double requestDelay_ = 0.8;
  double launchDelay_ = 1.5;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace eng
