#pragma once
// Event parameters as the native logger library takes them: a Boolean stays a
// Boolean, a text a String, and every number becomes the Double its decimal
// text reads as (so 3 gives 3.0 and 0.1f gives 0.1), whatever the locale.
#include "engine/services/NativeLogger.h"
#include "sdk/logger/LoggerTypes.h"

namespace ZoLogger {

class SdkUtilsAndroid {
 public:
  // Null gives the empty map; entries keep their order.
  static eng::NativeLoggerMap ConvertDictionaryToJavaMap(const LoggerParams* dictionary);
  static eng::NativeLoggerValue ConvertValue(const LoggerValue& value);
};

}  // namespace ZoLogger
