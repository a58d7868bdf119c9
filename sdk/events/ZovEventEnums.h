#pragma once
// The event library's enumerations; a value travels as its name.
#include <string>

namespace ZovEventSystem {

enum class ZovMonetizationEventEnum {
  ad_imp, ad_click, banner_imp, banner_click, video_imp, video_click, interstitial_imp, interstitial_click
};

enum class ZovEventAdSDKInternalEventEnum {
  launch, request, fill, fill_failed, impression, click, mediation_request, mediation_fill, ready, not_ready,
  try_play, will_play, close, scan
};

enum class ZovAdFormatNameEnum { native, video, interstitials, banner };

enum class ZovEventAdPlatformEnum {
  fb_an, admob, vungle, applovin, adcolony, youappi, tapjoy, mopub, altamob, duapp, yeahmobi, weinisi,
  platform_12, chartboost, appnext, fyber, ironsource, mobvista, trialpay, promotion, bytedance_union, sen,
  mintegral, count
};

// The value's name; a value outside the enumeration travels as its number.
std::string NameOf(ZovMonetizationEventEnum value);
std::string NameOf(ZovEventAdSDKInternalEventEnum value);
std::string NameOf(ZovAdFormatNameEnum value);
std::string NameOf(ZovEventAdPlatformEnum value);

}  // namespace ZovEventSystem
