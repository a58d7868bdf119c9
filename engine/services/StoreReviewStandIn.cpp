/*
 * Answers both review steps with a NoError operation that is due after a set delay in unscaled
 * time, while counting and logging the calls.
 */
#include "engine/services/StoreReviewStandIn.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("StoreReview");
  return log;
}

}  // namespace

// Negative delays become 0. Operations already handed out keep the due time they were made with.
void StoreReviewStandIn::SetDelays(double requestSeconds, double launchSeconds) {
  requestDelay_ = std::max(0.0, requestSeconds);
  launchDelay_ = std::max(0.0, launchSeconds);
}

std::shared_ptr<ReviewOperation> StoreReviewStandIn::RequestReviewFlow() {
  ++requests_;
  Log()->info("review flow requested (no store here: granted in {} s)", requestDelay_);
  return std::make_shared<ReviewOperation>(Clock::Get().UnscaledTime() + requestDelay_, ReviewErrorCode::NoError,
                                           ReviewInfo{"stand-in-" + std::to_string(requests_)});
}

std::shared_ptr<ReviewOperation> StoreReviewStandIn::LaunchReviewFlow(const ReviewInfo& info) {
  ++launches_;
  Log()->info("review flow {} launched (nothing is shown on a desktop)", info.token);
  return std::make_shared<ReviewOperation>(Clock::Get().UnscaledTime() + launchDelay_, ReviewErrorCode::NoError);
}

}  // namespace eng
