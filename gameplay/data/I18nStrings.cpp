/*
 * Reads the Chinese text table from JSON, building it in a local that is moved to out at the end,
 * so a failed parse leaves out and skipped as they were.
 */
#include "gameplay/data/I18nStrings.h"

#include <nlohmann/json.hpp>

bool I18nStrings::Parse(const std::string& text, I18nStrings& out, std::string* why, int* skipped) {
  // The false turns parser exceptions off; malformed text gives a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  const auto nodes = root.find("stringNodes");
  if (nodes == root.end() || !nodes->is_object()) {
    if (why) *why = "no \"stringNodes\" object";
    return false;
  }
  I18nStrings parsed;
  int bad = 0;
  for (const auto& [english, chinese] : nodes->items()) {
    if (chinese.is_string()) {
      parsed.stringNodes[english] = chinese.get<std::string>();
    } else {
      ++bad;
    }
  }
  if (skipped) *skipped = bad;
  out = std::move(parsed);
  return true;
}
