/*
 * Keeps the current user in memory and mirrors it as JSON in the local settings, so the next start
 * begins with the last known user. Parsed replies enter through ReloadUser or UpdateCoinsInfo;
 * JSON texts are parsed first and then take the ReloadUser path. An accepted change is assigned,
 * then saved, then announced, so observers already find the new state. Reloading from the store
 * and deleting the user replace it without notifying.
 */
#include "sdk/client/ZovUserInfoCache.h"

#include <algorithm>

#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"

namespace ZovClient {
namespace {

// Created on first use, so it is ready whatever the order of static initialisation.
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovUserInfoCache");
  return log;
}

// The user's own texts (email, device token) stay out of the log.
std::string Described(const std::string& json) { return "(" + std::to_string(json.size()) + " bytes)"; }

}  // namespace

ZovUserInfoCache::ZovUserInfoCache() : currentUser(LocalUser()) {}

void ZovUserInfoCache::ReloadFromStore() {
  currentUser = LocalUser();
  // Negative means "not known yet", so the next positive server time is taken again.
  ServerTimeUponFirstLogin = -1;
}

ZovUser ZovUserInfoCache::LocalUser() {
  std::optional<ZovUser> saved;
  if (LocalSetting::Has(APP_LOCAL_SAVED_USER_INFO_KEY)) {
    // Parsed into a separate record, so a failed parse cannot leave a half-filled user behind.
    ZovUser parsed;
    std::string error;
    if (eng::json::FromJson(LocalSetting::GetString(APP_LOCAL_SAVED_USER_INFO_KEY), parsed, &error)) {
      saved = parsed;
    } else {
      // The reason only: the stored text holds the user's contact fields.
      const std::string reason = error.substr(0, error.find("; last read"));
      Log()->error("deserilize local user info exception {}", reason);
    }
  }
  ZovUser user;
  if (saved) {
    user = *saved;
  } else {
    user.country_code = ZovDeviceInfo::ZovDeviceCommonInfoFetcher::CountryCode();
  }
  // Applies to a saved user without a name too; the filled-in name reaches the store only with the
  // next Save.
  if (!user.name) user.name = ZovDeviceInfo::ZovDeviceCommonInfoFetcher::DeviceSavedUserName();
  return user;
}

void ZovUserInfoCache::Save() {
  std::string json;
  try {
    json = eng::json::ToJson(currentUser);
  } catch (const std::exception& e) {
    // Returning here leaves the previously stored text in place, while memory keeps the newer
    // user.
    Log()->error("serilize local user info exception {}", e.what());
    return;
  }
  LocalSetting::SetString(APP_LOCAL_SAVED_USER_INFO_KEY, json);
  LocalSetting::Save();
}

void ZovUserInfoCache::ReloadUser(const ZovUser* user, int64_t serverTime) {
  // Done before the user is checked, so the time counts even without a usable user. Only the first
  // positive value sticks: 100 and then 200 leaves 100.
  if (serverTime > 0 && ServerTimeUponFirstLogin < 0) ServerTimeUponFirstLogin = serverTime;
  if (!user || !user->user_id) return;
  // Both old values must be taken before the assignment, as they decide which observers run.
  const OptText previousId = currentUser.user_id;
  const int32_t previousCoins = currentUser.coins;
  currentUser = *user;
  Save();
  if (!previousId) Notify(userFirstLoadedObservers);
  Notify(userReLoadedObservers);
  if (currentUser.coins != previousCoins) Notify(coinsChangedObservers);
}

void ZovUserInfoCache::UpdateCoinsInfo(const ZovUser* user) {
  if (!user || user->coins == currentUser.coins) return;
  currentUser.coins = user->coins;
  Save();
  Notify(coinsChangedObservers);
}

void ZovUserInfoCache::DeleteUserFromDevice() {
  LocalSetting::Remove(APP_LOCAL_SAVED_USER_INFO_KEY);
  LocalSetting::Save();
  ZovDeviceInfo::ZovDeviceCommonInfoFetcher::DeleteUserFromDevice();
  // Must follow the removals, so that the fresh user is not built from the data just deleted.
  currentUser = LocalUser();
}

std::string ZovUserInfoCache::setUser(const std::string& userJson) {
  Log()->info("Did Set User {}", Described(userJson));
  ZovUser user;
  if (eng::json::FromJson(userJson, user)) {
    // The -1 leaves the server time untouched.
    ReloadUser(&user, -1);
  } else {
    Log()->error("set_user: the text is not a user");
  }
  return "complete";
}

std::string ZovUserInfoCache::userCardClaimed(const std::string& userJson) {
  Log()->info("Did Claim card, User {}", Described(userJson));
  ZovUser user;
  if (eng::json::FromJson(userJson, user)) {
    ReloadUser(&user, -1);
  } else {
    Log()->error("user_card_claimed: the text is not a user");
  }
  // Comes after the reload so observers see the updated user, and runs even if the text could not
  // be parsed.
  Notify(userClaimCardObservers);
  return "complete";
}

uint64_t ZovUserInfoCache::Add(Observers& list, Observer o) {
  const uint64_t token = nextToken_++;
  list.emplace_back(token, std::move(o));
  return token;
}

void ZovUserInfoCache::Remove(Observers& list, uint64_t token) {
  // An unknown token removes nothing.
  list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& e) { return e.first == token; }), list.end());
}

void ZovUserInfoCache::Notify(const Observers& list) {
  const auto copy = list;  // an observer may remove itself
  for (const auto& [token, observer] : copy) {
    // Empty observers are skipped; one removed during this round is still called, as the copy
    // holds it.
    if (observer) observer();
  }
}

}  // namespace ZovClient
