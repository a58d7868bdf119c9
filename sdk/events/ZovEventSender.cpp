#include "sdk/events/ZovEventSender.h"

#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/SimpleEncryption.h"
#include "sdk/events/ZovEventNetworkManager.h"
#include "sdk/ports/ISetupMode.h"

namespace ZovEventSystem {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovEventSystem");
  return log;
}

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

std::string ZovEventApiOperation::host() {
  const auto& settings = EventSettings::Current();
  return eng::ServiceRegistry::Get<ISetupMode>().InDebugMode() ? settings.developmentHost : settings.productionHost;
}

std::string ZovEventApiOperation::Uri() const {
  std::string base = host();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v2" + route;
}

std::string ZovEventSender::trimAllEmptyFields(const std::string& batch) {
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
  return [trim = trim_, key = EventSettings::Current().key](const std::string& batch) {
    const std::string prepared = trim ? trimAllEmptyFields(batch) : batch;
    const std::string cipher = SimpleEncryption::EncryptWithKey(prepared, key);
    return cipher.empty() ? std::string() : Json{{"data", cipher}}.dump();
  };
}

void ZovEventSender::PostBody(const std::string& body, std::function<void(bool)> resultHandler) {
  if (body.empty()) {
    Log()->error("the event key is not 16 characters; the events for {} wait", operation_.route);
    if (resultHandler) resultHandler(false);
    return;
  }
  auto handler = std::make_shared<std::function<void(bool)>>(std::move(resultHandler));
  const std::string route = operation_.route;
  ZovEventNetworkManager::Instance().Post(
      operation_.Uri(), body, [handler](const std::string&) { if (*handler) (*handler)(true); },
      [handler, route](const NetworkError& error) {
        Log()->warn("events to {} not delivered: {}", route, error.ToString());
        if (*handler) (*handler)(false);
      });
}

}  // namespace ZovEventSystem
