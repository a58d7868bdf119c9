/*
 * Prepares a batch for posting and reports how it went. BodyMaker returns a function that trims if
 * asked, enciphers and wraps the text; PostBody then hands the finished body to the kind's poster.
 * An empty string between the two steps means that enciphering failed, and it ends as a failure
 * report without a request.
 */
#include "sdk/events/ZovEventSender.h"

#include "engine/base/Log.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/SimpleEncryption.h"
#include "sdk/events/ZovEventNetworkManager.h"
#include "sdk/events/ZovEventSystemLogger.h"

namespace ZovEventSystem {

namespace {

// Copies only the values that say something, so null, arrays and nested objects are dropped as
// well: {"a":0,"b":"x","c":false} becomes {"b":"x"}.
Json mTrimSingleEventEmptyField(const Json& event) {
  Json out = Json::object();
  for (auto it = event.begin(); it != event.end(); ++it) {
    const Json& v = it.value();
    const bool keep = (v.is_boolean() && v.get<bool>()) || (v.is_string() && !v.get_ref<const std::string&>().empty()) ||
                      (v.is_number_integer() && v.get<int64_t>() != 0) ||
                      (v.is_number_unsigned() && v.get<uint64_t>() != 0) ||
                      (v.is_number_float() && v.get<double>() != 0.0);
    if (keep) out[it.key()] = v;
  }
  return out;
}

}  // namespace

std::string ZovEventSender::trimAllEmptyFields(const std::string& batch) {
  // With exceptions turned off, a text that cannot be parsed gives a discarded value, which is not
  // an object and so takes the return below.
  Json doc = Json::parse(batch, nullptr, false);
  if (!doc.is_object()) return batch;
  auto events = doc.find("events");
  if (events == doc.end() || !events->is_array()) return batch;
  for (auto& event : *events) {
    if (event.is_object()) event = mTrimSingleEventEmptyField(event);
  }
  return doc.dump();
}

std::function<std::string(const std::string&)> ZovEventSender::BodyMaker() const {
  // The key is read now, on the main thread, and kept with the maker.
  return [trim = trim_, key = EventSettings::Current().key, bodyOf = bodyOf_](const std::string& batch) {
    std::string data = SimpleEncryption::EncryptWithKey(trim ? trimAllEmptyFields(batch) : batch, key);
    // bodyOf is skipped for empty data, since wrapping it would give a non-empty body that
    // PostBody would send.
    return data.empty() ? std::string() : bodyOf(std::move(data));
  };
}

void ZovEventSender::PostBody(std::string body, std::function<void(bool)> resultHandler) {
  if (body.empty()) {
    ZovEventSystemLogger::LogError(
        fmt::format("the event key is not 16 characters; the events for {} wait", operation_.route));
    Report(resultHandler, false);
    return;
  }
  post_(std::move(body), std::move(resultHandler));
}

void ZovEventSender::Failed(const std::function<void(bool)>& handler, const std::string& route,
                            const NetworkError& error) {
  ZovEventSystemLogger::LogWarning(fmt::format("events to {} not delivered: {}", route, error.ToString()));
  Report(handler, false);
}

}  // namespace ZovEventSystem
