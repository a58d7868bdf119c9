#pragma once
// The store's in-app review: asks the store for a review flow, launches it, and
// logs how each step ended; the game learns nothing else of the result.
#include "core/singleton/Singleton.h"
#include "engine/services/StoreReview.h"
#include "engine/step/Step.h"

class StoreReviewManager : public Singleton<StoreReviewManager> {
 public:
  static constexpr const char* kLogPrefix = "[StoreRating]";
  void AskRatings();

 private:
  static eng::Step StartAskRatings();
};
