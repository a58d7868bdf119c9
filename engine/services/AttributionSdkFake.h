#pragma once
// The tests' attribution SDK: keeps every call in order (events apart), answers
// a device id the test sets, and delivers conversion data or a failure when the
// test says so.
#include <vector>

#include "engine/services/AttributionSdk.h"

namespace eng {

class AttributionSdkFake : public AttributionSdkService {
 public:
  struct Event {
    std::string name;
    TextParams values;
  };
  std::string GetDeviceId() override {
    calls_.push_back("GetDeviceId");
    return deviceId;
  }
  void Init(const std::string& devKey, const std::string& iosAppId,
            std::weak_ptr<AttributionConversionListener> listener) override {
    calls_.push_back("Init");
    initKey_ = devKey;
    initIosAppId_ = iosAppId;
    listener_ = std::move(listener);
  }
  void SetIsDebug(bool debug) override { calls_.push_back(std::string("SetIsDebug ") + (debug ? "true" : "false")); }
  void SetCustomerUserId(const std::string& userId) override { calls_.push_back("SetCustomerUserId " + userId); }
  void SetCollectIMEI(bool collect) override {
    calls_.push_back(std::string("SetCollectIMEI ") + (collect ? "true" : "false"));
  }
  void SetAndroidId(const std::string& androidId) override { calls_.push_back("SetAndroidId " + androidId); }
  void GetConversionData(const std::string& objectName) override { calls_.push_back("GetConversionData " + objectName); }
  void Start() override { calls_.push_back("Start"); }
  void LogEvent(const std::string& eventName, const TextParams& values) override {
    events_.push_back({eventName, values});
  }

  // What the SDK would deliver; false when no listener is there to take it.
  bool DeliverConversion(const std::string& text) {
    auto listener = listener_.lock();
    if (listener) listener->onConversionDataSuccess(text);
    return listener != nullptr;
  }
  bool DeliverFailure(const std::string& error) {
    auto listener = listener_.lock();
    if (listener) listener->onConversionDataFail(error);
    return listener != nullptr;
  }

  const std::vector<Event>& Events() const { return events_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  const std::string& InitKey() const { return initKey_; }
  const std::string& InitIosAppId() const { return initIosAppId_; }
  void Clear() {
    events_.clear();
    calls_.clear();
  }

  std::string deviceId = "fake-attribution-device";

 private:
  std::vector<Event> events_;
  std::vector<std::string> calls_;
  std::string initKey_, initIosAppId_;
  std::weak_ptr<AttributionConversionListener> listener_;
};

}  // namespace eng
