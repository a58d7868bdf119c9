#pragma once
// The social SDK as the game calls it: its start-up (Init with a hide and an
// init callback, app activation, deferred app links), app events, each a name,
// an optional value to sum and a map of texts and numbers, plus the app facts
// its callers send along. The game reaches it through SocialSdk::Service(); the stand-in
// (records each call in services/social.jsonl) is used by default and tests put
// in a fake.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using SocialValue = std::variant<std::string, float>;
using SocialParams = std::vector<std::pair<std::string, SocialValue>>;

// Each is none where the platform gives none.
struct AppFacts {
  std::optional<std::string> appVersion;
  std::optional<std::string> deviceModel;
  std::optional<std::string> systemVersion;
};

// What Init is given beside the app id.
struct SocialInitOptions {
  bool cookie = true;
  bool logging = true;
  bool status = true;
  bool frictionlessRequests = true;
  std::string locale = "en_US";
};

class SocialSdkService {
 public:
  // Whether the game is shown (false while the SDK covers it).
  using HideCallback = std::function<void(bool isGameShown)>;
  using InitCallback = std::function<void()>;
  // The deferred link's address, none when there is none.
  using AppLinkCallback = std::function<void(const std::optional<std::string>& url)>;

  virtual ~SocialSdkService() = default;
  virtual bool IsInitialized() const = 0;
  // onInit runs on the main thread a frame later, initialised or not (an
  // empty app id is not); onHide runs whenever the SDK covers or uncovers the game.
  virtual void Init(const std::string& appId, const SocialInitOptions& options, HideCallback onHide,
                    InitCallback onInit) = 0;
  virtual void ActivateApp() = 0;
  virtual void FetchDeferredAppLinkData(AppLinkCallback callback) = 0;
  // The map is read during the call only; callers reuse it afterwards.
  virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const SocialParams& params) = 0;
  virtual AppFacts Facts() const = 0;
};

class SocialSdk {
 public:
  static SocialSdkService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<SocialSdkService> service);
};

}  // namespace eng
