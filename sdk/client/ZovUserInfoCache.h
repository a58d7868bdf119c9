#pragma once
// The current back-end user, kept between runs under "app_local_user_info"
// and replaced by every login or type-change reply that carries a user id. A
// changed user is saved at once, so a kill cannot orphan the back-end user.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/singleton/SingletonClass.h"
#include "sdk/client/ZovUser.h"

namespace ZovClient {

class ZovUserInfoCache : public SingletonClass<ZovUserInfoCache> {
 public:
  static constexpr const char* ZovMessageSetUser = "set_user";
  static constexpr const char* ZovMessageUserCardClaimed = "user_card_claimed";
  static constexpr const char* APP_LOCAL_SAVED_USER_INFO_KEY = "app_local_user_info";
  using Observer = std::function<void()>;

  ZovUserInfoCache();

  ZovUser& CurrentUser() { return currentUser; }
  bool is_login() const { return ServerTimeUponFirstLogin > 0; }

  // A user without a user id changes nothing but the first server time.
  void ReloadUser(const ZovUser* user, int64_t serverTime);
  void UpdateCoinsInfo(const ZovUser* user);
  void DeleteUserFromDevice();
  // Writes the current user under "app_local_user_info" and saves the store.
  void Save();

  // Handlers of "set_user" and "user_card_claimed"; an unreadable text is logged.
  std::string setUser(const std::string& userJson);
  std::string userCardClaimed(const std::string& userJson);

  uint64_t AddUserFirstLoadedObserver(Observer o) { return Add(userFirstLoadedObservers, std::move(o)); }
  void RemoveUserFirstLoadedObserver(uint64_t token) { Remove(userFirstLoadedObservers, token); }
  uint64_t AddUserReLoadedObservers(Observer o) { return Add(userReLoadedObservers, std::move(o)); }
  void RemoveUserReLoadedObservers(uint64_t token) { Remove(userReLoadedObservers, token); }
  uint64_t AddUserClaimCardObservers(Observer o) { return Add(userClaimCardObservers, std::move(o)); }
  void RemoveUserClaimCardObservers(uint64_t token) { Remove(userClaimCardObservers, token); }
  uint64_t AddCoinsChangedObserver(Observer o) { return Add(coinsChangedObservers, std::move(o)); }
  void RemoveCoinsChangedObserver(uint64_t token) { Remove(coinsChangedObservers, token); }

  // A new cache as a fresh process would build it (tests).
  void ReloadFromStore();

  ZovUser currentUser;
  int64_t ServerTimeUponFirstLogin = -1;

 private:
  using Observers = std::vector<std::pair<uint64_t, Observer>>;
  static ZovUser LocalUser();
  uint64_t Add(Observers& list, Observer o);
  static void Remove(Observers& list, uint64_t token);
  static void Notify(const Observers& list);

  Observers userFirstLoadedObservers, userReLoadedObservers, coinsChangedObservers, userClaimCardObservers;
  uint64_t nextToken_ = 1;
};

}  // namespace ZovClient
