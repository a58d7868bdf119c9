#include "engine/services/TrackingPrompt.h"

#include "engine/services/TrackingPromptStandIn.h"

namespace eng {
namespace {

std::shared_ptr<TrackingPromptService>& Current() {
  // The holder is never deleted, so it is still usable while other statics are torn down at exit.
  static auto* service = new std::shared_ptr<TrackingPromptService>(std::make_shared<TrackingPromptStandIn>());
  return *service;
}

}  // namespace

const char* AppTrackingStatusName(AppTrackingStatus status) {
  switch (status) {
    case AppTrackingStatus::not_determined: return "not_determined";
    case AppTrackingStatus::restricted: return "restricted";
    case AppTrackingStatus::denied: return "denied";
    case AppTrackingStatus::authorized: return "authorized";
    case AppTrackingStatus::unknown: return "unknown";
  }
  return "unknown";
}

// Fetch it anew after SetService, which may free the service behind an earlier reference.
TrackingPromptService& TrackingPrompt::Service() { return *Current(); }

void TrackingPrompt::SetService(std::shared_ptr<TrackingPromptService> service) {
  Current() = service ? std::move(service) : std::make_shared<TrackingPromptStandIn>();
}

}  // namespace eng
