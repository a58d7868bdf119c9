#pragma once
// The mobile-attribution SDK as the game calls it: its device id, its start-up
// calls, the conversion data it delivers to a listener, and in-app events, each
// a name and a text map. The game reaches it through AttributionSdk::Service();
// the stand-in (records each call in services/attribution.jsonl) is used by
// default and tests put in a fake.
#include <memory>
#include <string>

#include "engine/services/StandInRecord.h"

namespace eng {

// Where the SDK delivers conversion data, on the main thread. A listener that
// is gone by then gets nothing.
class AttributionConversionListener {
 public:
  virtual ~AttributionConversionListener() = default;
  // The conversion data as the SDK's JSON text.
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& /*attributionData*/) {}
  virtual void onAppOpenAttributionFailure(const std::string& /*error*/) {}
};

class AttributionSdkService {
 public:
  virtual ~AttributionSdkService() = default;
  // The SDK's own id for this installation.
  virtual std::string GetDeviceId() = 0;
  virtual void Init(const std::string& devKey, const std::string& iosAppId,
                    std::weak_ptr<AttributionConversionListener> listener) = 0;
  virtual void SetIsDebug(bool debug) = 0;
  virtual void SetCustomerUserId(const std::string& userId) = 0;
  virtual void SetCollectIMEI(bool collect) = 0;
  virtual void SetAndroidId(const std::string& androidId) = 0;
  // Conversion data goes to the listener given to Init; objectName is who asks.
  virtual void GetConversionData(const std::string& objectName) = 0;
  virtual void Start() = 0;
  // The map is read during the call only; callers reuse it afterwards.
  virtual void LogEvent(const std::string& eventName, const TextParams& values) = 0;
};

class AttributionSdk {
 public:
  static AttributionSdkService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<AttributionSdkService> service);
};

}  // namespace eng
