/*
 * Adds two sinks to the event logger, then configures and starts the logger events.
 */
#include "app/analytics/AnalyticsStartup.h"

#include "app/analytics/AttributionEventLogger.h"
#include "app/analytics/MZoLogger.h"
#include "app/analytics/SocialEventLogger.h"
#include "core/analytics/EventLogger.h"
#include "engine/app/LaunchOptions.h"

void AnalyticsStartup::DefineOptions() {
  eng::LaunchOptions::Get().Define("--logger-host", "HOST", "the logger back end's host (default: none)");
}

void AnalyticsStartup::Begin() {
  static bool begun = false;
  if (begun) return;
  // Set before the work starts, so a call made from within it returns at once.
  begun = true;
  auto& logger = EventLogger::Instance();
  logger.AddEventLogger<AttributionEventLogger>();
  logger.AddEventLogger<SocialEventLogger>();
  // Goes ahead of Init, so the host is already set when Init runs.
  MZoLogger::SetLoggerHost(eng::LaunchOptions::Get().ValueOr("--logger-host", ""));
  MZoLogger::Instance().Init();
}
