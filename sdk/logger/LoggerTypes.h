#pragma once
// The logger SDK's enumerations and its event parameters: texts mapped to a
// Boolean, a text or a number, in the order they were added.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ZoLogger {

enum class LoggerMediationProvider { max = 0, gromore = 1, ironsource = 2 };
enum class LoggerAdFormat { Rewarded = 0, Interstitial = 1, Banner = 2, Native = 3, unknown = 4 };

// The value's name, as the SDK is told it ("max").
std::string EnumName(LoggerMediationProvider provider);
std::string EnumName(LoggerAdFormat format);

using LoggerValue = std::variant<bool, int, float, double, std::string>;
using LoggerParams = std::vector<std::pair<std::string, LoggerValue>>;

}  // namespace ZoLogger
