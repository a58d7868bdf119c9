#pragma once
// Reads the data folder's settings file ("sdk-settings.json") once, for every
// reader of its members: the back end, the event collector and the set-up.
#include <optional>
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovNetwork {

// The JSON object in the file at path. A missing file is an empty object (it
// changes nothing); a file that is not JSON or not an object is logged as
// "<path> is not JSON; the built-in <what> stand" (or "is not a JSON object")
// and gives none. The file's text is never logged: it may hold keys.
std::optional<eng::json::Json> ReadSettingsObject(const std::string& path, const std::string& what);

}  // namespace ZovNetwork
