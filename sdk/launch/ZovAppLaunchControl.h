#pragma once
// The launch login: logs in when the SDK set-up starts it, puts the reply's
// switches in force and stores them under "REMOTECONFIG" before raising
// LoginSuccess, or raises LoginFailed with the error's message. Each reported
// change of the user category logs in again. A reply without switches keeps
// those in force, stores nothing, warns and still counts as a success. The
// notices are not remembered: a listener added after the reply hears nothing.
#include <string>

#include "core/singleton/FrameEventCenter.h"
#include "core/singleton/Singleton.h"
#include "sdk/client/ClientRecords.h"
#include "sdk/launch/IAppTracker.h"

namespace ZovLaunch {

class ZovAppLaunchControl : public Singleton<ZovAppLaunchControl> {
 public:
  MulticastEvent<> LoginSuccess;
  MulticastEvent<const std::string&> LoginFailed;
  MulticastEvent<> ReLoginSuccessOnChannelChanged;

  // Adds the category handler (again on every call), then logs in.
  void StartLaunch(IAppTracker* tracker);
  void AttributionCategoryDidConfirmed(bool changed);

  void loginSucceed() { LoginSuccess.Raise(); }
  void loginFailed(const std::string& error) { LoginFailed.Raise(error); }

  // Puts the reply's switches in force and stores them; false (warned) when it has none.
  static bool ApplySwitches(const ZovClient::LoginAPOutput& output);

 private:
  void login();
  void relogin();
};

}  // namespace ZovLaunch
