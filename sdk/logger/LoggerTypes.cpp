/*
 * Turns the logger enumerations into text, with the number as a fallback.
 */
#include "sdk/logger/LoggerTypes.h"

namespace ZoLogger {

std::string EnumName(LoggerMediationProvider provider) {
  switch (provider) {
    case LoggerMediationProvider::max: return "max";
    case LoggerMediationProvider::gromore: return "gromore";
    case LoggerMediationProvider::ironsource: return "ironsource";
  }
  // Reached only by a value outside the enumeration, such as one cast from 7, which gives "7".
  // With no default case, compilers can warn when an enumerator is added but not named above.
  return std::to_string(static_cast<int>(provider));
}

std::string EnumName(LoggerAdFormat format) {
  switch (format) {
    case LoggerAdFormat::Rewarded: return "Rewarded";
    case LoggerAdFormat::Interstitial: return "Interstitial";
    case LoggerAdFormat::Banner: return "Banner";
    case LoggerAdFormat::Native: return "Native";
    case LoggerAdFormat::unknown: return "unknown";
  }
  return std::to_string(static_cast<int>(format));
}

}  // namespace ZoLogger
