#pragma once
// The start-up manager: copies the built-in packs into the store, shows the
// launch screen on "ShowAppLoading", runs the main pack "mainshell" on
// "StartAppLoading", and when the pack's "UPDATE_COMPLETE" arrives initialises
// the resource layer and the audio manager and sends "FinishAppLoading" (once
// per loading cycle). A main pack that fails, or managers that cannot start,
// leave a fatal line and the launch screen's failure text; a headless run
// quits with kFailExitCode.
#include <functional>
#include <string>

#include "core/singleton/Singleton.h"
#include "engine/scene/SceneObject.h"

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr int maxTry = 30;
  static constexpr int kFailExitCode = 3;
  static constexpr const char* kSplashTemplate = "Splash.prefab";
  static constexpr const char* kCanvasName = "UICanvas";

  // The managers' start after the main pack; returns "" or the error (tests replace it).
  using ManagersInit = std::function<std::string()>;
  static void SetManagersInit(ManagersInit init);
  static std::string InitManagersDefault();

  // Once: subscribes the handlers, then starts the copy of the built-in packs.
  void InitGameManager();
  // "StartAppLoading": runs the main pack's updater (developer runs call it directly).
  void OnStartAppLoading();

  // The resource layer and the audio manager are up ("FinishAppLoading" was sent).
  bool ManagersReady() const { return ready_; }
  // The main pack or the managers failed; the game cannot start.
  bool Failed() const { return failed_; }
  eng::SceneObject* AppLoading() const { return m_appLoading.Get(); }

  int tryGetHostTime = maxTry;

 protected:
  void OnDestroyed() override;

 private:
  void AddListener();
  void OnShowAppLoading();
  void OnComplete(const std::string& gameName);
  void OnUpdateFail();
  void DoStart();
  void Fail(const std::string& cause);

  bool m_isInit = false;
  bool m_hasStart = false;
  bool ready_ = false;
  bool failed_ = false;
  eng::Ref<eng::SceneObject> m_appLoading;
};
