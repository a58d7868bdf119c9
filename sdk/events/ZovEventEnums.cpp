/*
 * Turns enumeration values into the names they travel under, by using the value as an index into a
 * table. The tables are tied to the enumerations by position alone, so an entry added, removed or
 * moved in one must be matched in the other.
 */
#include "sdk/events/ZovEventEnums.h"

#include <iterator>

namespace ZovEventSystem {
namespace {

// N is deduced from the table, so the bound follows its length. A negative value turns into a huge
// index, fails the same test and comes out as its number, such as "-1".
template <size_t N, class E>
std::string Pick(const char* const (&names)[N], E value) {
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::to_string(static_cast<long long>(value));
}

}  // namespace

std::string NameOf(ZovMonetizationEventEnum value) {
  static const char* const names[] = {"ad_imp",    "ad_click",    "banner_imp",       "banner_click",
                                      "video_imp", "video_click", "interstitial_imp", "interstitial_click"};
  return Pick(names, value);
}

std::string NameOf(ZovEventAdSDKInternalEventEnum value) {
  // Fourteen names for values 0 to 13; a value of 14 would travel as "14".
  static const char* const names[] = {"launch",     "request",          "fill",          "fill_failed",
                                      "impression", "click",            "mediation_request", "mediation_fill",
                                      "ready",      "not_ready",        "try_play",      "will_play",
                                      "close",      "scan"};
  return Pick(names, value);
}

std::string NameOf(ZovAdFormatNameEnum value) {
  static const char* const names[] = {"native", "video", "interstitials", "banner"};
  return Pick(names, value);
}

std::string NameOf(ZovEventAdPlatformEnum value) {
  // The closing enumerator is an ordinary entry here, so it too has a name, "count".
  static const char* const names[] = {"fb_an",      "admob",     "vungle",    "applovin",        "adcolony",
                                      "youappi",    "tapjoy",    "mopub",     "altamob",         "duapp",
                                      "yeahmobi",   "weinisi",   "platform_12", "chartboost",    "appnext",
                                      "fyber",      "ironsource", "mobvista", "trialpay",        "promotion",
                                      "bytedance_union", "sen",  "mintegral", "count"};
  return Pick(names, value);
}

}  // namespace ZovEventSystem
