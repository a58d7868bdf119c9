#include "app/analytics/EventReferenceArgs.h"

EventReferenceArgs::Handle EventReferenceArgs::Create(const std::string& eventName) {
  Handle bag = eng::ReferencePool<EventReferenceArgs>::Acquire();
  bag->EventName = eventName;
  return bag;
}

void EventReferenceArgs::Clear() {
  EventName.clear();
  EventObjs.clear();  // keeps the capacity for the next event
  EventStrs.clear();
}
