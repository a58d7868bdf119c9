/*
 * Runs the launch login and the repeat logins that follow a change of user category. StartLaunch
 * registers the category handler and then logs in; a reply has its switches applied before
 * listeners are told. The callbacks look the singleton up when they run instead of capturing it,
 * so a late answer finds either a live object or none.
 */
#include "sdk/launch/ZovAppLaunchControl.h"

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/json/JsonBinding.h"
#include "sdk/client/Client.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/launch/Zov3LaunchEventHelper.h"
#include "sdk/ports/IAttribution.h"

namespace ZovLaunch {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovAppLaunchControl");
  return log;
}

}  // namespace

bool ZovAppLaunchControl::ApplySwitches(const ZovClient::LoginAPOutput& output) {
  const auto config = output.RemoteConfig();
  if (!config) {
    Log()->warn("the login reply has no remote switches; those in force stay and nothing is stored");
    return false;
  }
  Global::SetRemoteConfig(config->switchers_config);
  // Stores what Global now holds, so the switches must be put in force first.
  LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, eng::json::ToJson(Global::RemoteConfig()));
  return true;
}

void ZovAppLaunchControl::StartLaunch(IAppTracker*) {
  eng::ServiceRegistry::Get<IAttribution>().AddUserCategoryChanged([](bool changed) {
    if (auto* self = Existing()) self->AttributionCategoryDidConfirmed(changed);
  });
  login();
}

void ZovAppLaunchControl::AttributionCategoryDidConfirmed(bool changed) {
  if (changed) relogin();
}

void ZovAppLaunchControl::login() {
  ZovClient::Client::Login(
      [](const ZovClient::LoginAPOutput& output) {
        // Comes before the notice so that listeners already see the new switches. Its result is
        // ignored because a reply without switches still counts as a login.
        ApplySwitches(output);
        if (auto* self = Existing()) self->loginSucceed();
      },
      [](const ZovNetwork::NetworkError& error) {
        if (auto* self = Existing()) self->loginFailed(error.message);
      });
}

void ZovAppLaunchControl::relogin() {
  Log()->info("will relogin");
  const ZovClient::ZovUser& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  // Both values are copied before the request, since the callback compares them with whatever the
  // cache holds by then.
  const ZovClient::OptText oldUt = user.ut;
  const bool firstSignUp = user.first_signup_user == 1;
  ZovClient::Client::Login(
      [oldUt, firstSignUp](const ZovClient::LoginAPOutput& output) {
        Log()->info("Relogin Success");
        ApplySwitches(output);
        auto& cache = ZovClient::ZovUserInfoCache::Instance();
        auto& current = cache.CurrentUser();
        // A user who was a first sign-up before the relogin keeps that mark even if it is no
        // longer set afterwards.
        if (firstSignUp && current.first_signup_user != 1) {
          current.first_signup_user = 1;
          cache.Save();
        }
        if (current.ut != oldUt) {
          // A missing text counts as empty here, so going from none to "b" is logged as "->b".
          Zov3LaunchEventHelper::Instance().LogUserModeChange(oldUt.value_or(""), current.ut.value_or(""));
        }
        if (auto* self = Existing()) self->ReLoginSuccessOnChannelChanged.Raise();
      },
      [](const ZovNetwork::NetworkError& error) { Log()->warn("Relogin Fail: {}", error.ToString()); });
}

}  // namespace ZovLaunch
