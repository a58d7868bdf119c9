#pragma once
// The tracking permission on a desktop, in the Android form: `unknown`, and a
// request answered at once with it; each request becomes a JSON line in
// services/tracking.jsonl ({"call":"request","args":["unknown"]}).
#include "engine/services/StandInRecord.h"
#include "engine/services/TrackingPrompt.h"

namespace eng {

class TrackingPromptStandIn : public TrackingPromptService {
 public:
  AppTrackingStatus Status() const override { return AppTrackingStatus::unknown; }
  void Request(Answer answer) override;

 private:
  StandInRecord record_{"tracking.jsonl"};
};

}  // namespace eng
