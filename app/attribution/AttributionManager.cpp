/*
 * Keeps what is known about how the game was installed and tells listeners when new data arrives.
 * OnSingletonCreated restores the stored conversion text and device id, so earlier answers are
 * available before the SDK responds. Init then starts the SDK, which delivers its result to
 * onConversionDataSuccess; that parses the text, replaces the state, saves it and raises two
 * notices. Stored and delivered text pass through the same BuildConversionInfo.
 */
#include "app/attribution/AttributionManager.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"

PIXOLET_REGISTER_COMPONENT(AttributionManager, "AttributionManager")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AttributionManager");
  return log;
}

// A value's text as the SDK's reader gives it; false for null and nested values.
bool ValueText(const nlohmann::json& value, std::string& out) {
  // A JSON boolean becomes "True" or "False" with a capital, so IsFirstLaunch can hold "True" from
  // data as well as its default "true".
  if (value.is_string()) {
    out = value.get<std::string>();
  } else if (value.is_boolean()) {
    out = value.get<bool>() ? "True" : "False";
  } else if (value.is_number_integer()) {
    out = std::to_string(value.get<int64_t>());
  } else if (value.is_number_unsigned()) {
    out = std::to_string(value.get<uint64_t>());
  } else if (value.is_number_float()) {
    out = value.dump();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Resets out first, so a failed parse leaves the defaults in it. As an example,
// {"af_status":"Non-organic","campaign_id":123} gives UserCategory "Non-organic", CampaignID "123"
// and IsFirstLaunch "false", with the other fields empty.
bool AttributionManager::BuildConversionInfo(const std::string& text, AttributionConversionInfo& out) {
  out = AttributionConversionInfo();
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const std::pair<const char*, std::string*> fields[] = {
      {"af_status", &out.UserCategory}, {"af_channel", &out.AFChannel},   {"campaign_id", &out.CampaignID},
      {"media_source", &out.MediaSource}, {"af_siteid", &out.AFSiteId}, {"campaign", &out.Campaign},
  };
  for (const auto& [key, field] : fields) {
    // ValueText does not touch the field for a null or nested value, so the default stays.
    if (auto it = doc.find(key); it != doc.end()) ValueText(*it, *field);
  }
  out.IsFirstLaunch = "false";
  if (auto it = doc.find("is_first_launch"); it != doc.end()) ValueText(*it, out.IsFirstLaunch);
  return true;
}

void AttributionManager::OnSingletonCreated() {
  PopulateConversionInfo();
  // A stored id wins over the SDK's, which keeps the id the same from run to run.
  const std::string stored = LocalSetting::GetString(kLocalAttributionDeviceId);
  if (!stored.empty()) {
    attributionDeviceId_ = stored;
    return;
  }
  attributionDeviceId_ = eng::AttributionSdk::Service().GetDeviceId();
  // An empty answer is not kept: the next run asks again.
  if (attributionDeviceId_.empty()) return;
  LocalSetting::SetString(kLocalAttributionDeviceId, attributionDeviceId_);
  LocalSetting::Save();
}

void AttributionManager::PopulateConversionInfo() {
  attributionConversationData_ = LocalSetting::GetString(kConversionDataKey);
  if (attributionConversationData_.empty()) {
    conversionInfo_ = AttributionConversionInfo();
    return;
  }
  // On failure conversionInfo_ already holds the defaults, while the raw text stays in
  // attributionConversationData_.
  if (!BuildConversionInfo(attributionConversationData_, conversionInfo_)) {
    Log()->error("the stored conversion data is not a JSON object; attribution starts from the defaults");
  }
}

void AttributionManager::SaveConversionData(const std::string& text) {
  LocalSetting::SetString(kConversionDataKey, text);
  LocalSetting::Save();
}

void AttributionManager::Init(const std::string& attributionKey, const std::string& iosAppID, bool debug,
                              const std::string& customerUserId) {
  // Only the first call has an effect; the arguments of later ones are ignored.
  if (initialised_) return;
  initialised_ = true;
  auto& sdk = eng::AttributionSdk::Service();
  // What the SDK itself knows before it is initialised, for the log only.
  Log()->info("attribution device id before initialisation: {}", sdk.GetDeviceId());
  // The listener shares this component's lifetime: once it is destroyed the SDK delivers to no one.
  std::shared_ptr<eng::AttributionConversionListener> self(weak_from_this().lock(),
                                                           static_cast<eng::AttributionConversionListener*>(this));
  sdk.Init(attributionKey, iosAppID, self);
  sdk.SetIsDebug(debug);
  sdk.SetCustomerUserId(customerUserId);
  sdk.SetCollectIMEI(false);
  sdk.SetAndroidId(ZovDeviceInfo::ZovDeviceCommonInfoFetcher::OriginalDeviceId());
  sdk.GetConversionData(Object().Name());
  // Start comes last, after the listener and the settings have been handed over.
  sdk.Start();
}

void AttributionManager::onConversionDataSuccess(const std::string& conversionData) {
  // Parsed into a local, so bad data cannot disturb the current state.
  AttributionConversionInfo info;
  if (!BuildConversionInfo(conversionData, info)) {
    Log()->error("conversion data that is not a JSON object ({} chars) is ignored; attribution stays as it was",
                 conversionData.size());
    return;
  }
  // Both comparisons need the old values, so they come before conversionInfo_ is replaced.
  const bool categoryChanged = info.UserCategory != conversionInfo_.UserCategory;
  const bool channelChanged = info.AFChannel != conversionInfo_.AFChannel;
  conversionInfo_ = std::move(info);
  attributionConversationData_ = conversionData;
  SaveConversionData(conversionData);
  // State and store are already updated, so handlers see the new data. Both notices go out for
  // each accepted delivery, changed or not, and the flag tells which.
  userCategoryChanged_.Raise(categoryChanged);
  // If only the channel changed, the first notice carries false and this one true. If nothing
  // changed, it carries IsFirstLaunch().
  conversationDataChanged_.Raise(categoryChanged || channelChanged ? true : IsFirstLaunch());
}

void AttributionManager::onConversionDataFail(const std::string& error) {
  Log()->warn("no conversion data ({}); attribution stays as it was", error);
}

void AttributionManager::Track(const std::string& eventName, const eng::TextParams& eventValues) {
  eng::AttributionSdk::Service().LogEvent(eventName, eventValues);
}

// The caller has to keep the returned token, as it is the only way to remove the handler.
uint64_t AttributionManager::AddUserCategoryChanged(CategoryHandler handler) {
  return userCategoryChanged_.Add(std::move(handler));
}

void AttributionManager::RemoveUserCategoryChanged(uint64_t token) { userCategoryChanged_.Remove(token); }

uint64_t AttributionManager::AddUserAttributionConversationDataChanged(Handler handler) {
  return conversationDataChanged_.Add(std::move(handler));
}

void AttributionManager::RemoveUserAttributionConversationDataChanged(uint64_t token) {
  conversationDataChanged_.Remove(token);
}

// Tokens count upwards, so removing a handler does not free its token for another.
uint64_t AttributionManager::Notice::Add(Handler handler) {
  handlers.emplace_back(++lastToken, std::move(handler));
  return lastToken;
}

void AttributionManager::Notice::Remove(uint64_t token) {
  // An unknown token removes nothing.
  std::erase_if(handlers, [token](const auto& entry) { return entry.first == token; });
}

void AttributionManager::Notice::Raise(bool value) {
  // A copy: a handler may remove itself or add another while this runs.
  const auto current = handlers;
  // Handlers run in the order they were added. One removed during the loop still runs this time,
  // and one added waits for the next raise.
  for (const auto& [token, handler] : current) {
    if (handler) handler(value);
  }
}
