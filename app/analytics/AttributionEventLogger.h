#pragma once
// The analytics sink of the mobile-attribution SDK: every event goes out as an
// in-app event with a text map; a one-parameter event missing its key or value
// goes out with an empty map. Counted events are not sent.
#include "core/ports/IEventLogger.h"

class AttributionEventLogger : public IEventLogger {
 public:
  void LogEvent(const std::string& eventName, const EventText& key, const EventText& value) override;
  void LogEvent(const std::string& eventName, const EventParams* dict) override;
  void calEvent(const std::string&, const EventText&, const EventText&, int) override {}
  void calEvent(const std::string&, const EventParams*, int) override {}
};
