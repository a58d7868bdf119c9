#pragma once
// The social SDK as the game calls it: app events, each a name, an optional
// value to sum and a map of texts and numbers, plus the app facts its callers
// send along. The game reaches it through SocialSdk::Service(); the stand-in
// (records each call in services/social.jsonl) is used by default and tests put
// in a fake.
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

class SocialSdkService {
 public:
  virtual ~SocialSdkService() = default;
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
