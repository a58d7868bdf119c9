#pragma once
// The back-end user, as sent and received and as kept under
// "app_local_user_info"; a null text stays null on the wire.
#include <cstdint>
#include <optional>
#include <string>

namespace ZovClient {

using OptText = std::optional<std::string>;

struct ZovUser {
  OptText user_id;
  OptText name;
  OptText user_name;
  int32_t coins = 0;
  OptText country_code;
  OptText email;
  OptText device_token;
  OptText ut;
  int32_t first_signup_user = 0;  // 1: first sign-up
  OptText custom_group;
  int32_t timezone = 0;

  template <class V>
  void Fields(V& v) {
    v("user_id", user_id);
    v("name", name);
    v("user_name", user_name);
    v("coins", coins);
    v("country_code", country_code);
    v("email", email);
    v("device_token", device_token);
    v("ut", ut);
    v("first_signup_user", first_signup_user);
    v("custom_group", custom_group);
    v("timezone", timezone);
  }
};

}  // namespace ZovClient
