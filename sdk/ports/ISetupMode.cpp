/*
 * Reads the flag from the built-in set-up on each call, keeping no copy, through one shared static
 * object.
 */
#include "sdk/ports/ISetupMode.h"

#include "sdk/launch/GameSetupConfig.h"

namespace {

class BuiltInSetupMode : public ISetupMode {
 public:
  bool InDebugMode() override { return ZovLaunch::GameSetupConfig::BuiltIn().InDebugMode; }
};

}  // namespace

ISetupMode& eng::NullService<ISetupMode>::Get() {
  static BuiltInSetupMode builtIn;
  return builtIn;
}
