#pragma once
// Once-only launch events offered to a hook: each operation runs only while
// the hook is set and its flag (int 1 in the settings store, saved at once) is
// absent. Nothing in the game sets the hook.
#include <functional>
#include <string>

#include "core/singleton/Singleton.h"

namespace ZovLaunch {

using LogLaunchEvent = std::function<void(const std::string& eventName, const std::string& parameter,
                                          const std::string& value)>;

class Zov3LaunchEventHelper : public Singleton<Zov3LaunchEventHelper> {
 public:
  static constexpr const char* ATTRIBUTION = "attribution";
  static constexpr const char* USERPATH = "user_path";

  LogLaunchEvent EventLogger;

  void LogAttributionCategoryAndMediaSource(const std::string& category, const std::string& mediaSource);
  void LogUserModeChange(const std::string& oldUserMode, const std::string& newUserMode);
  void LogLoadingSceneShow();
  void LogMainSceneShow();

 private:
  // True (and the flag set) when the event may go now.
  bool TakeOnce(const char* flag);
};

}  // namespace ZovLaunch
