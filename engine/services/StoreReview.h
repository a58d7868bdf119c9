#pragma once
// The store's in-app review flow: ask the store for a review flow, then launch
// it with what the request gave. Each step ends after a while with an error
// code; the game learns nothing of what the player did. The stand-in (no store
// on a desktop) is used by default and tests put in a fake.
#include <memory>
#include <string>

#include "engine/step/Step.h"

namespace eng {

enum class ReviewErrorCode {
  NoError,
  Unknown,
  StoreUnavailable,
  NetworkUnavailable,
  InvalidRequest,
  FlowUnavailable,
};
// "NoError", "Unknown", ...: the code's name for log lines.
const char* ReviewErrorName(ReviewErrorCode code);

// What a granted request hands to the launch.
struct ReviewInfo {
  std::string token;
};

// One step of the flow; a resumable step can wait on it. It is done once its
// real-time deadline has passed or once it is completed by hand.
class ReviewOperation : public AsyncOperation {
 public:
  // Done at that unscaled time (seconds), with that result.
  ReviewOperation(double doneAt, ReviewErrorCode code, ReviewInfo info = {});
  // Pending until Complete.
  ReviewOperation() = default;

  bool IsDone() const override;
  void Complete(ReviewErrorCode code, ReviewInfo info = {});
  // Meaningful once done.
  ReviewErrorCode Error() const { return code_; }
  const ReviewInfo& Info() const { return info_; }

 private:
  double doneAt_ = -1;
  bool completed_ = false;
  ReviewErrorCode code_ = ReviewErrorCode::NoError;
  ReviewInfo info_;
};

class StoreReviewService {
 public:
  virtual ~StoreReviewService() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class StoreReview {
 public:
  static StoreReviewService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<StoreReviewService> service);
};

}  // namespace eng
