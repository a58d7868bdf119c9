#pragma once
// The remote switches: prices, rewards, props, feature flags, advert pacing and
// probabilities, reminder texts and the A/B re-send list. The constructor holds
// the defaults the game runs with before any login reply. Two overrides rewrite
// single fields by name: the A/B-group table and the media-source table.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/config/CommonEnum.h"
#include "engine/json/JsonBinding.h"

namespace ZovClient {

class ZovSwitcherConfig {
 public:
  using Json = eng::json::Json;

  ZovSwitcherConfig();

  std::string onlineVersion = "1.0";
  std::string test_cdn;
  int32_t unlockRandomNormalCost = 500;
  int32_t watchAdNormalReward = 250;
  int32_t finishRewardMoney = 50;
  int32_t adFinishRewardRate = 2;
  std::string defaultTweezerIdArr = "9";
  std::string defaultFlatironIdArr = "0";
  std::string defaultThemeIdArr = "0";
  std::string defaultBoxIdArr = "1";
  std::string tweezerIdArr = "9,7,8,10,11,12";
  std::string flatironIdArr = "0,1,2,3,4";
  std::string themeIdArr = "0,1,2,3";
  std::string boxIdArr = "1,2,3,4,5,6,7";
  bool enableAdPicture = true;
  bool useNewFallDownVoice = true;
  bool playBackgroundMusic = true;
  bool showUnlockProgress = true;
  bool showDailyModule = false;
  bool showPreviewHighlight = true;
  bool switchPreviewHighlightOn = false;
  bool removeTipModeOn = true;
  int32_t CustomCount = 10;
  bool showCustomGuide = true;
  int32_t Install_ad_Interval = 0;
  int32_t Launch_ad_Interval = 0;
  int32_t Level_ad_Interval = 0;
  int32_t Interstitial_Play_Interval = 12;
  int32_t In_Painting_Interstitial_Interval = 45;
  int32_t InPaintingAdCount = 1;
  bool enableIntervalAdForLarge = true;
  double Interstitial_Radio_BeginPainting = 0.5;
  double Interstitial_Radio_FinishBeads = 0;
  double Interstitial_Radio_ClickCategory = 0.5;
  double Interstitial_Radio_FinishIron = 1;
  double Interstitial_Radio_InPaintingInterval = 1;
  double Interstitial_Radio_InPaintingIntervalForBigImage = 1;
  double Interstitial_Radio_FinishPainting = 0;
  double Play_Interstitial_Radio_BeginPainting = 0.5;
  double Play_Interstitial_Radio_FinishBeads = 0;
  double Play_Interstitial_Radio_ClickCategory = 0.5;
  double Play_Interstitial_Radio_FinishIron = 1;
  double Play_Interstitial_Radio_InPaintingInterval = 1;
  double Play_Interstitial_Radio_InPaintingIntervalForBigImage = 1;
  double Play_Interstitial_Radio_FinishPainting = 0;
  std::vector<std::string> m_notifyMessages;
  std::string EventsNeedAddSuffixWhiteList;
  // Override tables: null when absent. Array of objects with "groupName".
  Json ListABTestKeys;
  // Object: key (source part, or source#campaign) -> object of field values.
  Json mediaConfig;

  // The address of the maker's test content store used as the default test_cdn.
  static void SetDefaultTestCdn(std::string address);
  static const std::string& DefaultTestCdn();

  // The group's override map, or null.
  Json GetCurrentABTestConfig(AB_MODE_TYPE ABType) const;
  void UpdateConfigWithABTestConfig();
  // The matched mediaConfig key (the record is changed and stored), or none when
  // nothing matched (nothing changed, nothing stored).
  std::optional<std::string> UpdateConfigWithMediaConfig(const std::optional<std::string>& mediaSource,
                                                         const std::optional<std::string>& campaign);

  // Sets one field from a generic JSON value; false (logged) when the value does
  // not fit the field, or when no field has that name (not logged).
  bool SetFieldByName(const std::string& name, const Json& value);
  bool HasField(const std::string& name);

  // The stored form: plain fields only; reading also takes the two tables, so a
  // login reply read through the same binding keeps them.
  template <class V>
  void Fields(V& v) {
    v("onlineVersion", onlineVersion);
    v("test_cdn", test_cdn);
    v("unlockRandomNormalCost", unlockRandomNormalCost);
    v("watchAdNormalReward", watchAdNormalReward);
    v("finishRewardMoney", finishRewardMoney);
    v("adFinishRewardRate", adFinishRewardRate);
    v("defaultTweezerIdArr", defaultTweezerIdArr);
    v("defaultFlatironIdArr", defaultFlatironIdArr);
    v("defaultThemeIdArr", defaultThemeIdArr);
    v("defaultBoxIdArr", defaultBoxIdArr);
    v("tweezerIdArr", tweezerIdArr);
    v("flatironIdArr", flatironIdArr);
    v("themeIdArr", themeIdArr);
    v("boxIdArr", boxIdArr);
    v("enableAdPicture", enableAdPicture);
    v("useNewFallDownVoice", useNewFallDownVoice);
    v("playBackgroundMusic", playBackgroundMusic);
    v("showUnlockProgress", showUnlockProgress);
    v("showDailyModule", showDailyModule);
    v("showPreviewHighlight", showPreviewHighlight);
    v("switchPreviewHighlightOn", switchPreviewHighlightOn);
    v("removeTipModeOn", removeTipModeOn);
    v("CustomCount", CustomCount);
    v("showCustomGuide", showCustomGuide);
    v("Install_ad_Interval", Install_ad_Interval);
    v("Launch_ad_Interval", Launch_ad_Interval);
    v("Level_ad_Interval", Level_ad_Interval);
    v("Interstitial_Play_Interval", Interstitial_Play_Interval);
    v("In_Painting_Interstitial_Interval", In_Painting_Interstitial_Interval);
    v("InPaintingAdCount", InPaintingAdCount);
    v("enableIntervalAdForLarge", enableIntervalAdForLarge);
    v("Interstitial_Radio_BeginPainting", Interstitial_Radio_BeginPainting);
    v("Interstitial_Radio_FinishBeads", Interstitial_Radio_FinishBeads);
    v("Interstitial_Radio_ClickCategory", Interstitial_Radio_ClickCategory);
    v("Interstitial_Radio_FinishIron", Interstitial_Radio_FinishIron);
    v("Interstitial_Radio_InPaintingInterval", Interstitial_Radio_InPaintingInterval);
    v("Interstitial_Radio_InPaintingIntervalForBigImage", Interstitial_Radio_InPaintingIntervalForBigImage);
    v("Interstitial_Radio_FinishPainting", Interstitial_Radio_FinishPainting);
    v("Play_Interstitial_Radio_BeginPainting", Play_Interstitial_Radio_BeginPainting);
    v("Play_Interstitial_Radio_FinishBeads", Play_Interstitial_Radio_FinishBeads);
    v("Play_Interstitial_Radio_ClickCategory", Play_Interstitial_Radio_ClickCategory);
    v("Play_Interstitial_Radio_FinishIron", Play_Interstitial_Radio_FinishIron);
    v("Play_Interstitial_Radio_InPaintingInterval", Play_Interstitial_Radio_InPaintingInterval);
    v("Play_Interstitial_Radio_InPaintingIntervalForBigImage", Play_Interstitial_Radio_InPaintingIntervalForBigImage);
    v("Play_Interstitial_Radio_FinishPainting", Play_Interstitial_Radio_FinishPainting);
    v("m_notifyMessages", m_notifyMessages);
    v("EventsNeedAddSuffixWhiteList", EventsNeedAddSuffixWhiteList);
    if constexpr (std::is_same_v<V, eng::json::Writer>) {
      v.Ignore("ListABTestKeys", ListABTestKeys);
      v.Ignore("mediaConfig", mediaConfig);
    } else {
      v("ListABTestKeys", ListABTestKeys);
      v("mediaConfig", mediaConfig);
    }
  }

 private:
  void ApplyOverrideMap(const Json& map, const char* table);
};

// Unused by the game; part of the switches namespace.
struct ZovSingleSwitcher {
  bool enable = false;
  template <class V>
  void Fields(V& v) {
    v("enable", enable);
  }
};

}  // namespace ZovClient
