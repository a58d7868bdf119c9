#pragma once
// Starts the social SDK with the set-up's app id: initialisation (its callback
// a frame later activates the app and asks for a deferred app link), or the
// activation alone when the SDK is up already. An empty id is an error and
// nothing is initialised. While the SDK covers the game, the game's time stands.
#include <string>

class SocialSdkInit {
 public:
  explicit SocialSdkInit(std::string socialAppId);

  const std::string& socialAppId() const { return socialAppId_; }
  // A named app event without value or parameters, once the SDK is up.
  void LogAppEvent(const std::string& name);

  static void OnHideApp(bool isGameShown);

 private:
  static void OnInitComplete();
  static void ActivateApp();

  std::string socialAppId_;
};
