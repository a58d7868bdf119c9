/*
 * Turns the scripted code and delay into an operation due at that real time, after noting the
 * call.
 */
#include "engine/services/StoreReviewFake.h"

#include "engine/base/Clock.h"

namespace eng {

std::shared_ptr<ReviewOperation> StoreReviewFake::RequestReviewFlow() {
  calls_.push_back("request");
  // Launches count in the token too: request, launch, request gives "fake-1" then "fake-3".
  return std::make_shared<ReviewOperation>(Clock::Get().UnscaledTime() + requestDelay_, requestCode_,
                                           ReviewInfo{"fake-" + std::to_string(calls_.size())});
}

std::shared_ptr<ReviewOperation> StoreReviewFake::LaunchReviewFlow(const ReviewInfo& info) {
  calls_.push_back("launch:" + info.token);
  return std::make_shared<ReviewOperation>(Clock::Get().UnscaledTime() + launchDelay_, launchCode_);
}

}  // namespace eng
