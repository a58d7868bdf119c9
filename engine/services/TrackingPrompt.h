#pragma once
// The platform's advertising-tracking permission as the game calls it: the
// status now and a request whose answer comes to a callback. In its Android
// form there is no prompt: the status is `unknown` and a request is answered
// at once with it. The game reaches it through TrackingPrompt::Service(); the
// stand-in (records each request in services/tracking.jsonl) is used by default
// and tests put in a fake.
#include <functional>
#include <memory>

namespace eng {

enum class AppTrackingStatus { not_determined = 0, restricted = 1, denied = 2, authorized = 3, unknown = 4 };
// "not_determined" ... "unknown": the status's name for log lines and records.
const char* AppTrackingStatusName(AppTrackingStatus status);

class TrackingPromptService {
 public:
  using Answer = std::function<void(AppTrackingStatus)>;
  virtual ~TrackingPromptService() = default;
  virtual AppTrackingStatus Status() const = 0;
  virtual void Request(Answer answer) = 0;
};

class TrackingPrompt {
 public:
  static TrackingPromptService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<TrackingPromptService> service);
};

}  // namespace eng
