#pragma once
// An attribution tracker the launch entry takes; the launch control never uses it.
#include <string>

namespace ZovLaunch {

class IAppTracker {
 public:
  virtual ~IAppTracker() = default;
  virtual void StartTrack(const std::string& key, const std::string& iOSAppid, const std::string& custom_user_id) = 0;
};

}  // namespace ZovLaunch
