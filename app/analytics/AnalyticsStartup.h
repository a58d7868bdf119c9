#pragma once
// The analytics' part of start-up: the attribution sink, then the social sink,
// added to the event logger, and the logger events configured (--logger-host
// sets the logger back end's host, empty by default). The statistics sink is
// added by the SDK set-up, after its ConfigStats.
class AnalyticsStartup {
 public:
  static void DefineOptions();
  // Once per process; later calls do nothing.
  static void Begin();
};
