/*
 * Supplies the current review service and the operations its steps return. An operation ends
 * either when the unscaled clock reaches its deadline or when Complete is called, whichever comes
 * first.
 */
#include "engine/services/StoreReview.h"

#include "engine/base/Clock.h"
#include "engine/services/StoreReviewStandIn.h"

namespace eng {
namespace {

std::shared_ptr<StoreReviewService>& Current() {
  static auto* service = new std::shared_ptr<StoreReviewService>(std::make_shared<StoreReviewStandIn>());
  return *service;
}

}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::Unknown: return "Unknown";
    case ReviewErrorCode::StoreUnavailable: return "StoreUnavailable";
    case ReviewErrorCode::NetworkUnavailable: return "NetworkUnavailable";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::FlowUnavailable: return "FlowUnavailable";
  }
  // Reached for a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

ReviewOperation::ReviewOperation(double doneAt, ReviewErrorCode code, ReviewInfo info)
    : doneAt_(doneAt), code_(code), info_(std::move(info)) {}

bool ReviewOperation::IsDone() const {
  // A negative doneAt_ means no deadline. With doneAt_ 12.5, the operation is pending at 12.4 and
  // done at 12.5.
  return completed_ || (doneAt_ >= 0 && Clock::Get().UnscaledTime() >= doneAt_);
}

void ReviewOperation::Complete(ReviewErrorCode code, ReviewInfo info) {
  // The first result stands: once the deadline has passed or an earlier Complete has run, the code
  // and info no longer change.
  if (IsDone()) return;
  completed_ = true;
  code_ = code;
  info_ = std::move(info);
}

StoreReviewService& StoreReview::Service() { return *Current(); }

void StoreReview::SetService(std::shared_ptr<StoreReviewService> service) {
  Current() = service ? std::move(service) : std::make_shared<StoreReviewStandIn>();
}

}  // namespace eng
