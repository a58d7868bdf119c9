/*
 * Builds one parameter list per event for the social SDK. The app facts go in first and the
 * caller's pairs follow through Put, so the order decides who wins when a key occurs twice;
 * LogAppEvent then gets the finished list.
 */
#include "app/analytics/SocialEventLogger.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "app/analytics/EventReferenceArgs.h"

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Sets key to value, in place when the key is already there.
void Put(eng::SocialParams& map, const std::string& key, eng::SocialValue value) {
  for (auto& entry : map) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  map.emplace_back(key, std::move(value));
}

EventReferenceArgs::Handle GetBaseParams(const std::string& eventName) {
  auto bag = EventReferenceArgs::Create(eventName);
  const eng::AppFacts facts = eng::SocialSdk::Service().Facts();
  // A fact that is not available goes as "", so the three keys are present in each event.
  bag->EventObjs.emplace_back("appVersion", facts.appVersion.value_or(""));
  bag->EventObjs.emplace_back("deviceModel", facts.deviceModel.value_or(""));
  bag->EventObjs.emplace_back("systemVersion", facts.systemVersion.value_or(""));
  return bag;
}

}  // namespace

std::optional<float> SocialEventLogger::IsFloat(const std::string& str) {
  // Digits, one point, digits; only ASCII digits count, whatever the locale.
  const size_t point = str.find('.');
  if (point == std::string::npos || point == 0 || point + 1 == str.size()) return std::nullopt;
  for (size_t i = 0; i < str.size(); ++i) {
    // This also rejects a second point: in "1.2.3" the one at index 3 is neither the first point
    // nor a digit.
    if (i != point && !IsAsciiDigit(str[i])) return std::nullopt;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(str.data(), str.data() + str.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != str.data() + str.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A number loses its written form: the text "1.10" is sent as 1.1.
eng::SocialValue SocialEventLogger::Convert(const EventText& value) {
  if (!value) return std::string();
  if (auto number = IsFloat(*value)) return *number;
  return *value;
}

void SocialEventLogger::LogEvent(const std::string& eventName, const EventText& key, const EventText& value) {
  auto bag = GetBaseParams(eventName);
  // A key without a value is still sent, with ""; a value without a key is dropped and the event
  // goes with the app facts alone.
  if (key) Put(bag->EventObjs, *key, Convert(value));
  eng::SocialSdk::Service().LogAppEvent(eventName, std::nullopt, bag->EventObjs);
}

void SocialEventLogger::LogEvent(const std::string& eventName, const EventParams* dict) {
  auto bag = GetBaseParams(eventName);
  if (dict) {
    // If dict repeats a key, the later value replaces the earlier one.
    for (const auto& [key, value] : *dict) Put(bag->EventObjs, key, Convert(value));
  }
  eng::SocialSdk::Service().LogAppEvent(eventName, std::nullopt, bag->EventObjs);
}
