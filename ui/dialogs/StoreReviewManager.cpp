/*
 * Runs the two-stage store review as a step: request a flow, wait, launch it with the info
 * received, wait again. An error in either stage is logged and ends the step.
 */
#include "ui/dialogs/StoreReviewManager.h"

#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("StoreReviewManager");
  return log;
}

}  // namespace

// The step is started on this manager, not on the pop-up that asked, so it does not hang on that
// pop-up staying open.
void StoreReviewManager::AskRatings() { StartStep(StartAskRatings()); }

eng::Step StoreReviewManager::StartAskRatings() {
  eng::StoreReviewService& reviewManager = eng::StoreReview::Service();
  Log()->error("{} >>> StartAskRatings", kLogPrefix);
  const std::shared_ptr<eng::ReviewOperation> request = reviewManager.RequestReviewFlow();
  co_await eng::WaitFor(request);
  if (request->Error() != eng::ReviewErrorCode::NoError) {
    Log()->error("{} Error >>> requestFlowOperation: {}", kLogPrefix, eng::ReviewErrorName(request->Error()));
    co_return;
  }
  Log()->info("{} >>> GetPlayReviewInfo", kLogPrefix);
  // The launch needs the info of the finished request, hence the error check before it.
  const std::shared_ptr<eng::ReviewOperation> launch = eng::StoreReview::Service().LaunchReviewFlow(request->Info());
  co_await eng::WaitFor(launch);
  if (launch->Error() != eng::ReviewErrorCode::NoError) {
    Log()->error("{} Error >>> launchFlowOperation: {}", kLogPrefix, eng::ReviewErrorName(launch->Error()));
    co_return;
  }
  Log()->info("{} >>> GetLaunchFlowOperation", kLogPrefix);
}
