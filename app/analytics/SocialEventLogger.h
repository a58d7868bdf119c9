#pragma once
// The analytics sink of the social SDK: every event goes out as an app event
// with the app's version, device model and system version, then its own
// parameters (a caller's value for one of those three replaces it). A value of
// ASCII digits, one point and ASCII digits goes as a 32-bit number, any other
// as its text, a missing one as "". Counted events are not sent.
#include <optional>

#include "core/ports/IEventLogger.h"
#include "engine/services/SocialSdk.h"

class SocialEventLogger : public IEventLogger {
 public:
  void LogEvent(const std::string& eventName, const EventText& key, const EventText& value) override;
  void LogEvent(const std::string& eventName, const EventParams* dict) override;
  void calEvent(const std::string&, const EventText&, const EventText&, int) override {}
  void calEvent(const std::string&, const EventParams*, int) override {}

  // The number a value is sent as, when it is one: "12.50" gives 12.5; "12",
  // "1e5", "-1.5", ".5", "12." and a value out of a float's range do not.
  static std::optional<float> IsFloat(const std::string& str);
  static eng::SocialValue Convert(const EventText& value);
};
