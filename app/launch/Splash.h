#pragma once
// The launch screen. While it shows it starts the main pack's loading, records
// the launch, starts the catalogue downloads and the SDK set-up, and waits for
// four flags: the launch login ended, the attribution result came, the
// store-review check ended, the main pack is loaded. It enters the game once:
// when all four hold, or when its watchdog (5 s on the first launch, 1 s
// otherwise, then every 1.5 s) finds the main pack loaded. Entering releases
// the delayed main-thread queue, builds the board scene and opens home, then
// removes the launch screen.
#include <functional>
#include <string>

#include "core/singleton/FrameEventCenter.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/UiImage.h"

class Splash : public eng::Component {
 public:
  // What the launch screen starts outside itself; the shell and tests fill it
  // in, an empty member keeps the game's own.
  struct Services {
    std::function<void()> startSetup;              // the SDK set-up (none by default)
    std::function<eng::Step()> preloadPools;       // MonoPoolMgr's preload
    std::function<eng::Step()> enterHome;          // HomeEntry::Enter
  };
  static void SetServices(Services services);

  static constexpr double kFirstLaunchWatchdog = 5.0;
  static constexpr double kLaterLaunchWatchdog = 1.0;
  static constexpr double kWatchdogRetry = 1.5;
  static constexpr double kMainMenuSettle = 0.5;
  static constexpr const char* kFatalTextNode = "FatalText";

  // Template fields.
  std::string SplashSA;             // the launch screen's atlas
  eng::Ref<eng::UiImage> SplashIcon;

  bool IsLoginComplete = false;
  bool IsAttributionComplete = false;
  bool IsReleaseCheckComplete = false;
  bool IsMainBundleLoaded = false;
  bool hasEnterGame = false;
  bool isLoginSuccess = false;
  double splashStartTime = 0;

  // "FinishAppLoading".
  void OnComplete();
  bool CheckEnterGameCondition();
  void PrepareGame();
  // The failure line over the launch screen (the game cannot start).
  void ShowFailure(const std::string& cause);

  // Game time the game was entered at; negative before.
  double EnteredAt() const { return enteredAt_; }
  // Whole seconds since the launch screen started.
  float Seconds() const;

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  // The flags; the reports of the notices go on the delayed queue whether or
  // not the launch screen still stands.
  void OnLoginSuccess();
  void OnLoginFailed();
  void OnAttribution();
  static void ReportLogin(float seconds, bool success, const std::string& message);
  static void ReportAttribution(float seconds);
  static float WholeSecondsSince(double start);
  // A plain background drawn as a tinted white texture (the same pixels).
  void DrawPlainBackgroundTextured();
  // The starting sequence.
  void Begin();
  eng::Step BeginOnceShown();
  void RecordLaunch();
  eng::Step UpdateVersion();
  eng::Step Watchdog(double seconds);
  eng::Step StartGame();

  using Token = MulticastEvent<>::Token;
  double enteredAt_ = -1;
  // Seconds after the start each flag was set at (negative: not set), for the log.
  double loginAt_ = -1, attributionAt_ = -1, reviewAt_ = -1, packAt_ = -1;
  double Since() const;
};
