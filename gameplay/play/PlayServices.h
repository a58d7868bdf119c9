#pragma once
// Where the play loop finds the screens and the analytics above it. Each is
// registered by its owner; a missing one is stood in for.
class IPlayViews;
class IPlayAnalytics;
class PlayViewsStandIn;

struct PlayServices {
  IPlayViews* views = nullptr;          // none: PlayViewsStandIn
  IPlayAnalytics* analytics = nullptr;  // none: the event logger

  static PlayServices& Get();
  IPlayViews& Views();
  IPlayAnalytics& Analytics();
  // The stand-in used while no views are registered (the driver hooks its finish).
  static PlayViewsStandIn& ViewsStandIn();
  static void Reset();
};
