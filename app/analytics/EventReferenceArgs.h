#pragma once
// A pooled parameter bag for one analytics event: its name, a map of values
// (texts and numbers) and a map of texts, both kept with the bag and reused.
// Whoever creates one lets the handle go right after the event call; a sink
// never keeps either map after its call returns.
#include <string>

#include "core/ports/IEventLogger.h"
#include "engine/base/ReferencePool.h"
#include "engine/services/SocialSdk.h"

class EventReferenceArgs {
 public:
  using Handle = eng::ReferencePool<EventReferenceArgs>::Handle;

  // A bag from the pool with EventName set; back to the pool when the handle goes.
  static Handle Create(const std::string& eventName);
  // The pool calls this on release.
  void Clear();

  std::string EventName;
  eng::SocialParams EventObjs;
  EventParams EventStrs;
};
