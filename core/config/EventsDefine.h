#pragma once
// Message names shared over the bus; each value is its own name.
struct EventsDefine {
  static constexpr const char* OnApplicationPause = "OnApplicationPause";  // bool paused
  static constexpr const char* OnApplicationFocus = "OnApplicationFocus";  // bool focused
  static constexpr const char* ShowAppLoading = "ShowAppLoading";
  static constexpr const char* StartAppLoading = "StartAppLoading";
  static constexpr const char* FinishAppLoading = "FinishAppLoading";
  static constexpr const char* UpdateDownloadState = "UpdateDownloadState";  // UpdateInfo
  static constexpr const char* FinishPreloadImage = "FinishPreloadImage";    // string address
  static constexpr const char* CoinsChange = "CoinsChange";                  // int old, int new
  static constexpr const char* UnlockProp = "UnlockProp";                    // EProp, int id
  static constexpr const char* UnlockPropAfterScroll = "UnlockPropAfterScroll";  // EProp, int id
  static constexpr const char* SelectProp = "SelectProp";  // grid view, int cell, string prop name
};
