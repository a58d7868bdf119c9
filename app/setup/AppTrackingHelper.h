#pragma once
// The tracking-permission helper in its Android form: the status is the
// platform's (`unknown`), nothing needs an explicit request and the advertising
// id may be read. A request keeps its action in a process-wide list and, when
// the platform answers (at once on Android), runs every action in the list,
// earlier ones again too.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/services/TrackingPrompt.h"

class AppTrackingHelper : public Singleton<AppTrackingHelper> {
 public:
  using Action = std::function<void()>;

  eng::AppTrackingStatus TrackingStatus() const;
  bool Valid() const { return false; }
  bool NeedExlicitRequest() const { return false; }
  bool CanGetIDFA() const { return true; }
  void OpenAppSettings() {}
  void AppTrackingRequestCallback(const std::string& /*text*/) {}

  void RequestAppTracking(Action action);

  // The list of actions every answer runs; the token removes that one.
  static uint64_t AddRequestStatusCallback(Action action);
  static void RemoveRequestStatusCallback(uint64_t token);
  static void ClearRequestStatusCallbacks();

 private:
  static void RunRequestStatusCallbacks();

  struct Callbacks {
    std::mutex lock;
    std::vector<std::pair<uint64_t, Action>> actions;
    uint64_t lastToken = 0;
  };
  static Callbacks& RequestStatusCallback();
};
