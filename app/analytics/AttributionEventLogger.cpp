/*
 * Brings both forms of event to one shape, a name with a text map, and hands it to the attribution
 * service.
 */
#include "app/analytics/AttributionEventLogger.h"

#include "app/analytics/EventReferenceArgs.h"
#include "engine/services/AttributionSdk.h"

void AttributionEventLogger::LogEvent(const std::string& eventName, const EventText& key, const EventText& value) {
  auto bag = EventReferenceArgs::Create(eventName);
  if (key && value) bag->EventStrs.emplace_back(*key, *value);
  eng::AttributionSdk::Service().LogEvent(eventName, bag->EventStrs);
}

void AttributionEventLogger::LogEvent(const std::string& eventName, const EventParams* dict) {
  // A given map is passed on as it is; a null one is replaced by a pooled bag's empty map.
  if (dict) {
    eng::AttributionSdk::Service().LogEvent(eventName, *dict);
    return;
  }
  auto bag = EventReferenceArgs::Create(eventName);
  eng::AttributionSdk::Service().LogEvent(eventName, bag->EventStrs);
}
