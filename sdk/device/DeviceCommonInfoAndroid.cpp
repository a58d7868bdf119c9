/*
 * Answers device questions through a Java object made on first use, and turns a missing bridge or
 * failed call into a plain default. StartFetch lets the advertising id query race a timer, and
 * state shared by both callbacks makes sure the caller hears one result.
 */
#include "sdk/device/DeviceCommonInfoAndroid.h"

#include "core/singleton/DelayInvokeUtils.h"
#include "engine/base/Log.h"
#include "engine/services/AdvertisingId.h"

namespace ZovDeviceInfo {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovDeviceInfo");
  return log;
}

}  // namespace

// Creation is tried once per instance. After a failure later calls return null at once, without
// another attempt or log line.
eng::JavaObject* DeviceCommonInfoAndroid::Bridge() {
  if (!triedBridge_) {
    triedBridge_ = true;
    javaObject_ = eng::JavaBridge::Service().NewObject(className_);
    if (!javaObject_) Log()->error("no device-info bridge; device facts are empty");
  }
  return javaObject_.get();
}

std::string DeviceCommonInfoAndroid::Text(const char* method) {
  auto* bridge = Bridge();
  if (!bridge) return "";
  return bridge->CallString(method).value_or("");
}

int32_t DeviceCommonInfoAndroid::TimeZone() {
  auto* bridge = Bridge();
  if (!bridge) return 0;
  return bridge->CallInt("TimeZone").value_or(0);
}

void DeviceCommonInfoAndroid::StartFetch(ZovDeviceFetchResult resultHanlder) {
  Log()->info("ZovDeviceInfo will start fetch device id");
  struct Fetch {
    bool reported = false;
    ZovDeviceFetchResult handler;
    void Report(bool success) {
      if (reported) return;
      reported = true;
      if (handler) handler(success);
    }
  };
  // Shared by both callbacks, so whichever reports second does nothing.
  auto fetch = std::make_shared<Fetch>();
  fetch->handler = std::move(resultHanlder);
  // Sharing the string lets a late answer be written even if this object is gone.
  auto kept = advertiseId_;
  const bool started = eng::AdvertisingId::Service().RequestAdvertisingIdAsync(
      [fetch, kept](const eng::AdvertisingIdAnswer& answer) {
        // The id itself stays out of the log.
        Log()->info("ZovDeviceInfo did fetch device id {}", answer.advertisingId.empty() ? "(empty)" : "(set)");
        *kept = answer.advertisingId;
        // Reported after the id is stored, so a handler that reads AdvertiseId sees the new value.
        fetch->Report(true);
      });
  if (!started) {
    fetch->Report(false);
    return;
  }
  if (fetch->reported) return;
  DelayInvokeUtils::Instance().DelayInvoke(
      [fetch] {
        if (fetch->reported) return;
        Log()->warn("ZovDeviceInfo: no advertising id after {} s; going on without it", kFetchWaitSeconds);
        fetch->Report(false);
      },
      kFetchWaitSeconds, true);
}

}  // namespace ZovDeviceInfo
