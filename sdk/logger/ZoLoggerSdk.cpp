/*
 * Picks the Android implementation for the facade and maps ad unit texts to formats.
 */
#include "sdk/logger/ZoLoggerSdk.h"

#include "sdk/logger/ZoLoggerSdkAndroid.h"

namespace ZoLogger {

ZoLoggerSdk::ZoLoggerSdk() : m_LoggerSdk(std::make_unique<ZoLoggerSdkAndroid>()) {}

LoggerAdFormat ZoLoggerSdk::ZoReformIronsourceAdFormat(const std::string& impressionDataAdUnit) {
  // The rewarded text differs from the enumeration's own name: "Rewarded" alone gives unknown, as
  // does "banner".
  if (impressionDataAdUnit == "Rewarded Video") return LoggerAdFormat::Rewarded;
  if (impressionDataAdUnit == "Interstitial") return LoggerAdFormat::Interstitial;
  if (impressionDataAdUnit == "Banner") return LoggerAdFormat::Banner;
  return LoggerAdFormat::unknown;
}

}  // namespace ZoLogger
