/*
 * Carries the launch from the first frame to the opened game. OnStart leads to Begin, which
 * subscribes to the pack, login, attribution and release-check results, then records the launch
 * and starts the set-up and a watchdog. Each result raises its flag and ends in
 * CheckEnterGameCondition; that check and the watchdog share hasEnterGame, so between them they
 * call PrepareGame once. PrepareGame opens the delayed queue and starts StartGame, which brings up
 * home and destroys the launch screen. The queued login and attribution reports hold no pointer to
 * the screen, so they can outlive it.
 */
#include "app/launch/Splash.h"

#include <cmath>

#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"
#include "app/attribution/AttributionManager.h"
#include "app/launch/HomeEntry.h"
#include "app/launch/LaunchRecords.h"
#include "app/launch/SevenDayNotification.h"
#include "core/analytics/EventLogger.h"
#include "core/audio/AudioMgr.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/content/AssetConfigHandle.h"
#include "core/pool/MonoPoolMgr.h"
#include "core/settings/LocalSetting.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/app/StartupTimeline.h"
#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Texture.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/DataManager.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/launch/ZovAppLaunchControl.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Splash");
  return log;
}

Splash::Services& Current() {
  static Splash::Services services;
  return services;
}

void LogNamed(const std::string& name) { EventLogger::Instance().LogEvent(name, nullptr); }

eng::Step DefaultPreload() { co_await MonoPoolMgr::Instance().Preload(); }

// White: a colour tinted by it stays the same colour.
const std::shared_ptr<eng::Sprite>& PlainWhite() {
  // Built on the first call and shared by later ones; the static pointer keeps the sprite alive
  // after the launch screen is gone.
  static const std::shared_ptr<eng::Sprite> sprite = [] {
    auto texture = eng::Texture::Create(4, 4);
    texture->SetName("UI/PlainWhite");
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, eng::Color32{255, 255, 255, 255});
    }
    auto s = eng::Sprite::Create(texture);
    s->name = "PlainWhite";
    return s;
  }();
  return sprite;
}

}  // namespace

// Each hook is looked up at the moment it is needed, so set them before the launch screen starts:
// a step already past its hook does not go back to it.
void Splash::SetServices(Services services) { Current() = std::move(services); }

void Splash::ReadFields(eng::TemplateFields& fields) {
  fields.Read("SplashSA", SplashSA);
  fields.ComponentRef("SplashIcon", SplashIcon);
}

double Splash::Since() const { return eng::Clock::Get().Time() - splashStartTime; }

// The added 1e-6 lifts 2.9999999 just over 3, so the result is 3, while 2.9 still gives 2.
float Splash::WholeSecondsSince(double start) {
  // The fake clock's frame steps land a hair under whole seconds.
  return static_cast<float>(std::floor(eng::Clock::Get().Time() - start + 1e-6));
}

float Splash::Seconds() const { return WholeSecondsSince(splashStartTime); }

void Splash::DrawPlainBackgroundTextured() {
  // Its badge and title are textured: drawn with their program too, the first
  // frame needs one set of draw code where a software rasteriser would build
  // two, at every start, before the player sees anything.
  auto* background = Object().GetComponent<eng::UiImage>();
  if (background && !background->GetSprite()) background->SetSprite(PlainWhite());
}

void Splash::OnStart() {
  DrawPlainBackgroundTextured();
  // In a window the launch screen is the first frame the player sees: its
  // starting sequence (the launch records' save, the SDK set-up) waits until
  // that frame is shown, and still runs in it.
  if (eng::Window::Current() && !eng::StartupTimeline::FirstFrameShown()) {
    StartStep(BeginOnceShown());
    return;
  }
  Begin();
}

eng::Step Splash::BeginOnceShown() {
  co_await eng::EndOfFrame();
  Begin();
}

void Splash::Begin() {
  splashStartTime = eng::Clock::Get().Time();
  auto& bus = eng::MessageBus::Get();
  // Subscribed before StartAppLoading is sent, so that an answer given at once is not missed. The
  // handler holds a bare this, which is why OnDestroyed unsubscribes by owner.
  bus.Subscribe<>(EventsDefine::FinishAppLoading, [this] { OnComplete(); }, this);
  bus.Send(EventsDefine::StartAppLoading);

  // The notices may come after the launch screen is gone (a slow login): their
  // reports still go out then; only the flags need the launch screen.
  auto& launch = ZovLaunch::ZovAppLaunchControl::Instance();
  // The handlers below can run after the screen is destroyed. The Ref then yields null and skips
  // the flag, and start is a copy because splashStartTime goes with the screen.
  const eng::Ref<Splash> self(this);
  const double start = splashStartTime;
  // A handler needs its own token to remove itself, but Add returns the token only after the
  // handler has been made. The shared cell is filled in afterwards and read when the notice comes.
  auto successToken = std::make_shared<Token>(0);
  *successToken = launch.LoginSuccess.Add([self, start, successToken] {
    // Removing itself first makes this a one-time handler: a later successful login does not send
    // the launch report again.
    if (auto* control = ZovLaunch::ZovAppLaunchControl::Existing()) control->LoginSuccess.Remove(*successToken);
    if (Splash* splash = self.Get()) splash->OnLoginSuccess();
    ReportLogin(WholeSecondsSince(start), true, "");
  });
  auto failedToken = std::make_shared<Token>(0);
  *failedToken = launch.LoginFailed.Add([self, start, failedToken](const std::string& message) {
    if (auto* control = ZovLaunch::ZovAppLaunchControl::Existing()) control->LoginFailed.Remove(*failedToken);
    if (Splash* splash = self.Get()) splash->OnLoginFailed();
    ReportLogin(WholeSecondsSince(start), false, message);
  });
  auto attributionToken = std::make_shared<uint64_t>(0);
  *attributionToken =
      AttributionManager::Instance().AddUserAttributionConversationDataChanged([self, start, attributionToken](bool) {
        if (auto* attribution = AttributionManager::Existing()) {
          attribution->RemoveUserAttributionConversationDataChanged(*attributionToken);
        }
        if (Splash* splash = self.Get()) splash->OnAttribution();
        ReportAttribution(WholeSecondsSince(start));
      });

  const auto& setup = ZovLaunch::GameSetupConfig::BuiltIn();
  ReleaseModeTool::SetGeolocation(setup.GeolocationBase, setup.GeolocationKey);
  Object().AddComponent<ReleaseModeTool>()->CheckXYZStatus([this] {
    IsReleaseCheckComplete = true;
    reviewAt_ = Since();
    CheckEnterGameCondition();
    Log()->info("================================= > Release Complete");
  });

  RecordLaunch();

  DataManager::Instance().InitDataManager();
  // Runs after the subscriptions above, so that a login or attribution result it brings about
  // finds its handlers in place.
  if (Current().startSetup) Current().startSetup();

  // RecordLaunch must have run by now, because it sets the Global::IsFirstLaunch that picks the
  // wait.
  StartStep(Watchdog(Global::IsFirstLaunch ? kFirstLaunchWatchdog : kLaterLaunchWatchdog));
  eng::StartupTimeline::Mark("launch screen");
}

void Splash::RecordLaunch() {
  // Both marks are read before either is written. On the first launch both read true and the
  // second is forced to false below; on the second launch they read false and true; from the third
  // on, both are false.
  Global::IsFirstLaunch = LaunchRecords::IsFirstLaunch();
  Global::IsSecondLaunch = LaunchRecords::IsSecondLaunchUnmarked();
  if (Global::IsFirstLaunch) {
    MZoLogger::Instance().FirstLaunch();
    Global::IsSecondLaunch = false;
    LaunchRecords::MarkFirstLaunchDone();
  } else {
    LaunchRecords::MarkLaterLaunch();
  }
  const int64_t now = eng::Clock::Get().LocalWallSeconds();
  LaunchRecords::WriteFirstLaunchTime(now);
  MZoLogger::Instance().Launch();
  LaunchRecords::WriteLastLaunchTime(now);
  // Saved at once: a crash before the next save must not repeat the first launch's events.
  LocalSetting::Save();
}

void Splash::OnDestroyed() { eng::MessageBus::Get().UnsubscribeOwner(this); }

void Splash::OnLoginSuccess() {
  IsLoginComplete = true;
  isLoginSuccess = true;
  loginAt_ = Since();
  CheckEnterGameCondition();
  Log()->info("================================= > Login Complete");
}

void Splash::OnLoginFailed() {
  // A failed login still counts as ended, so it does not hold up the game. isLoginSuccess stays
  // false, and StartGame passes that on to the local config fallback.
  IsLoginComplete = true;
  loginAt_ = Since();
  CheckEnterGameCondition();
  Log()->info("================================= > Login Complete");
}

void Splash::OnAttribution() {
  IsAttributionComplete = true;
  attributionAt_ = Since();
  CheckEnterGameCondition();
  Log()->info("================================= > Attribution Complete: {}", AttributionManager::Instance().UserCategory());
}

void Splash::ReportLogin(float seconds, bool success, const std::string& message) {
  // The seconds were measured when the notice came and the message is captured by copy, so the
  // time spent in the delayed queue changes neither. The reminders are rebuilt after a failed
  // login too.
  MainThreadDispatcher::Enqueue(
      [seconds, success, message] {
        if (!success) LogNamed("AppLaunchLoginFailed");
        SevenDayNotification::UpdateSevenDaysNotification();
        DotEvent::ReceiveAppConfig(seconds, success ? DotEvent::Result::success : DotEvent::Result::failure,
                                   message);
      },
      true);
}

void Splash::ReportAttribution(float seconds) {
  MainThreadDispatcher::Enqueue(
      [seconds] {
        auto& a = AttributionManager::Instance();
        DotEvent::ReceiveAFCallback(a.MediaSource(), a.CampaignID(), a.AFSiteId(), a.UserCategory(), seconds);
      },
      true);
}

void Splash::OnComplete() { StartStep(UpdateVersion()); }

eng::Step Splash::UpdateVersion() {
  co_await AssetConfigHandle::ReadAPPVersion(nullptr);
  const AssetGameVersion* app = AssetConfigHandle::GetAPPVersionInfo(Global::MainGameName);
  if (const AssetGameVersion* runtime = AssetConfigHandle::GetRuntimeVersionInfo(Global::MainGameName)) {
    Log()->info("ver：{} res:{}", app ? app->version : std::string("?"), runtime->version);
  }
  // Raised before the pools are preloaded, so a login, an attribution result or the watchdog
  // arriving during the preload can already enter the game. The check at the end covers the case
  // where the pack was the last thing awaited.
  IsMainBundleLoaded = true;
  packAt_ = Since();
  co_await eng::NextFrame();
  if (Current().preloadPools) {
    co_await Current().preloadPools();
  } else {
    co_await DefaultPreload();
  }
  CheckEnterGameCondition();
}

bool Splash::CheckEnterGameCondition() {
  if (!IsLoginComplete || !IsAttributionComplete || !IsReleaseCheckComplete || !IsMainBundleLoaded) return false;
  auto& attribution = AttributionManager::Instance();
  // Stands before the hasEnterGame test, so when the last flag arrives after a watchdog entry, the
  // config for the media source is still applied.
  const std::optional<std::string> matched =
      Global::RemoteConfig().UpdateConfigWithMediaConfig(attribution.MediaSource(), attribution.Campaign());
  if (matched) {
    const std::string name = "Match" + *matched;
    MainThreadDispatcher::Enqueue([name] { LogNamed(name); }, true);
  }
  if (!hasEnterGame) {
    hasEnterGame = true;
    PrepareGame();
  }
  return true;
}

// On a first launch it looks at about 5, 6.5 and 8 seconds, and so on; on a later one at about 1,
// 2.5 and 4. Each retry is a new step, and the chain ends once the game is entered.
eng::Step Splash::Watchdog(double seconds) {
  co_await eng::WaitSeconds(seconds);
  if (hasEnterGame) co_return;
  if (IsMainBundleLoaded) {
    // Set before PrepareGame, so that a flag arriving later does not start the game a second time.
    hasEnterGame = true;
    PrepareGame();
    co_return;
  }
  StartStep(Watchdog(kWatchdogRetry));
}

void Splash::PrepareGame() {
  enteredAt_ = eng::Clock::Get().Time();
  Log()->info("launch flags: login {:.3f} s, attribution {:.3f} s, review {:.3f} s, pack {:.3f} s; entered at {:.3f} s",
              loginAt_, attributionAt_, reviewAt_, packAt_, Since());
  MainThreadDispatcher::Instance().DelayLaunch = true;
  StartStep(StartGame());
  if (Global::IsFirstLaunch) {
    const bool isAdUser = AttributionManager::Instance().IsADUser();
    const bool release = ReleaseModeTool::IsReleaseMode();
    // After a watchdog entry some flags may still be down, so this reports the state at the moment
    // of entry, not the final one.
    DotEvent::FirstLaunchUserState(IsAttributionComplete, isAdUser, IsLoginComplete, release, Seconds());
    if (!IsAttributionComplete) LogNamed("AFStatusNotReady");
    if (isAdUser) LogNamed("FirstLaunchAsAdUser");
    if (release) LogNamed("FirstLaunchAsRelease");
  } else if (Global::IsSecondLaunch) {
    LogNamed("SecondLaunch");
  }
}

eng::Step Splash::StartGame() {
  Log()->error("当前switch 版本{}", Global::RemoteConfig().onlineVersion);
  // isLoginSuccess is also false while the login is still running, so an entry forced by the
  // watchdog is treated here like a failed login.
  DataManager::Instance().LoadLocalConfigIfRemoteFailed(isLoginSuccess);
  if (Global::IsFirstLaunch && IsLoginComplete) ReleaseModeTool::MatchEventLog();
  if (Current().enterHome) {
    co_await Current().enterHome();
  } else {
    co_await HomeEntry::Enter();
  }
  // Ends the pause that HomeEntry::Enter sets. An enterHome hook put in its place meets the same
  // call.
  MonoPoolMgr::Instance().SetIsPause(false);
  // The icon's texture and the atlas go with the launch screen.
  if (eng::UiImage* icon = SplashIcon.Get()) icon->SetSprite(nullptr);
  SplashIcon = {};
  SplashSA.clear();
  if (AudioMgr* audio = AudioMgr::Existing()) audio->PlayBGM();
  // Comes last because the lines above still use this component's members.
  // StartupReport::HomeShown also names no view while a Splash stands, so home counts as reached
  // only after this.
  eng::Destroy(&Object());
}

void Splash::ShowFailure(const std::string& cause) {
  eng::SceneObject* line = Object().FindChild(kFatalTextNode);
  if (!line) {
    Log()->error("the launch screen has no {} to show: {}", kFatalTextNode, cause);
    return;
  }
  // The text is set before the line is made active, so the template's own wording is not shown
  // first.
  if (auto* text = line->GetComponent<eng::UiText>()) text->SetText("The game cannot start: " + cause);
  line->SetActive(true);
}
