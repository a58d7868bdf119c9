/*
 * Loads a settings file into a JSON object and separates a file that is absent from one that is
 * unusable.
 */
#include "sdk/network/SettingsFile.h"

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace ZovNetwork {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SettingsFile");
  return log;
}

}  // namespace

std::optional<eng::json::Json> ReadSettingsObject(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  // A file that exists but cannot be opened also lands here and counts as missing, without a log
  // line.
  if (!in) return eng::json::Json::object();
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // No exceptions: the parser's message quotes what it read, which may be a key.
  eng::json::Json doc = eng::json::Json::parse(text, nullptr, false);
  // An empty file is not valid JSON either, so it is logged and refused, unlike a missing one.
  if (doc.is_discarded()) {
    Log()->error("{} is not JSON; the built-in {} stand", path, what);
    return std::nullopt;
  }
  if (!doc.is_object()) {
    Log()->error("{} is not a JSON object; the built-in {} stand", path, what);
    return std::nullopt;
  }
  return doc;
}

}  // namespace ZovNetwork
