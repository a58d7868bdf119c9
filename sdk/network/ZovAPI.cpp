/*
 * Supplies the computed members of a request body, asking their sources anew at each call, so
 * every body gets its own timestamp.
 */
#include "sdk/network/ZovAPI.h"

#include "core/config/ReleaseModeTool.h"
#include "engine/base/Clock.h"
#include "sdk/launch/GameSetupConfig.h"

namespace ZovNetwork {

std::string ZovAPIInput::bundle_id() { return ZovLaunch::GameSetupConfig::BuiltIn().ApplicationIdentifier; }
std::string ZovAPIInput::client_version() { return ReleaseModeTool::AppVersion(); }
int64_t ZovAPIInput::timestamp() { return eng::Clock::Get().UtcMilliseconds(); }

}  // namespace ZovNetwork
