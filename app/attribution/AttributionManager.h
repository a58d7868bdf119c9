#pragma once
// The attribution SDK for the rest of the game: starts it, keeps its conversion
// data (parsed, and the raw text across runs) and its device id, and tells who
// listens that attribution arrived and whether the user category changed.
// Bad conversion text never replaces good data: it is logged and ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/attribution/AttributionConversionInfo.h"
#include "core/singleton/Singleton.h"
#include "engine/services/AttributionSdk.h"
#include "engine/services/StandInRecord.h"
#include "sdk/ports/IAttribution.h"

class AttributionManager : public Singleton<AttributionManager>,
                           public IAttribution,
                           public eng::AttributionConversionListener {
 public:
  static constexpr const char* kLocalAttributionDeviceId = "key_app_apps_flyer_local_device_id";
  static constexpr const char* kConversionDataKey = "app_apps_flyer_conversion_data";

  using Handler = std::function<void(bool)>;

  // The SDK's start-up, once: debug is the set-up's debug mode and
  // customerUserId the event tracker's custom user id.
  void Init(const std::string& attributionKey, const std::string& iosAppID, bool debug,
            const std::string& customerUserId);

  // The six keys' values of a JSON object text over the defaults; none when
  // the text is not a JSON object.
  static bool BuildConversionInfo(const std::string& text, AttributionConversionInfo& out);

  bool IsADUser() const { return conversionInfo_.UserCategory != "Organic"; }
  const std::string& Campaign() const { return conversionInfo_.Campaign; }
  const std::string& AFSiteId() const { return conversionInfo_.AFSiteId; }
  bool IsFirstLaunch() const { return conversionInfo_.IsFirstLaunch == "true"; }
  const AttributionConversionInfo& ConversionInfo() const { return conversionInfo_; }
  const std::string& AttributionConversationData() const { return attributionConversationData_; }

  // IAttribution: what the back-end client reads, and the category notice.
  std::string UserCategory() override { return conversionInfo_.UserCategory; }
  std::string MediaSource() override { return conversionInfo_.MediaSource; }
  std::string AFChannel() override { return conversionInfo_.AFChannel; }
  std::string CampaignID() override { return conversionInfo_.CampaignID; }
  std::string AttributionDeviceId() override { return attributionDeviceId_; }
  uint64_t AddUserCategoryChanged(CategoryHandler handler) override;
  void RemoveUserCategoryChanged(uint64_t token) override;

  // Raised with true when the category or the channel changed, else with IsFirstLaunch.
  uint64_t AddUserAttributionConversationDataChanged(Handler handler);
  void RemoveUserAttributionConversationDataChanged(uint64_t token);

  // The SDK's callbacks, on the main thread.
  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;

  // The SDK's in-app event.
  void Track(const std::string& eventName, const eng::TextParams& eventValues);

 protected:
  void OnSingletonCreated() override;

 private:
  struct Notice {
    uint64_t Add(Handler handler);
    void Remove(uint64_t token);
    void Raise(bool value);
    std::vector<std::pair<uint64_t, Handler>> handlers;
    uint64_t lastToken = 0;
  };

  void PopulateConversionInfo();
  void SaveConversionData(const std::string& text);

  AttributionConversionInfo conversionInfo_;
  std::string attributionDeviceId_;
  std::string attributionConversationData_;
  Notice userCategoryChanged_;
  Notice conversationDataChanged_;
  bool initialised_ = false;
};
