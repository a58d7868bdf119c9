#pragma once
// What stands in for the attribution SDK on a desktop: each call becomes a JSON
// line in services/attribution.jsonl (keys as "(set, N chars)"). Its device id
// is kept in services/attribution-device-id, one per data folder. After Start,
// asked conversion data reaches the listener on the main thread a while later
// ("af_status" as scripted, the boolean "is_first_launch" true on the folder's
// first start), or a failure, or nothing, as scripted for the process.
#include "engine/services/AttributionSdk.h"

namespace eng {

class AttributionSdkStandIn : public AttributionSdkService {
 public:
  enum class Outcome { Organic, NonOrganic, Never, Fail };
  // For every stand-in of this process; the default is Organic after 0.3 s.
  static void SetScript(Outcome outcome, double delaySeconds);
  // "Organic", "Non-organic", "never", "fail"; false for anything else.
  static bool ParseOutcome(const std::string& text, Outcome& out);

  std::string GetDeviceId() override;
  void Init(const std::string& devKey, const std::string& iosAppId,
            std::weak_ptr<AttributionConversionListener> listener) override;
  void SetIsDebug(bool debug) override;
  void SetCustomerUserId(const std::string& userId) override;
  void SetCollectIMEI(bool collect) override;
  void SetAndroidId(const std::string& androidId) override;
  void GetConversionData(const std::string& objectName) override;
  void Start() override;
  void LogEvent(const std::string& eventName, const TextParams& values) override;

 private:
  StandInRecord record_{"attribution.jsonl"};
  std::string processDeviceId_;  // without a data folder
  std::weak_ptr<AttributionConversionListener> listener_;
  bool conversionAsked_ = false;
  bool started_ = false;
};

}  // namespace eng
