#pragma once
// How the player came to install the game, as the attribution SDK's conversion
// data tells it: seven texts, with the defaults of an organic install.
#include <string>

struct AttributionConversionInfo {
  std::string UserCategory = "Organic";  // "af_status"
  std::string AFChannel;                 // "af_channel"
  std::string CampaignID;                // "campaign_id"
  std::string MediaSource;               // "media_source"
  std::string AFSiteId;                  // "af_siteid"
  std::string Campaign;                  // "campaign"
  // "is_first_launch": "true" without conversion data, "false" with data that lacks it.
  std::string IsFirstLaunch = "true";

  bool operator==(const AttributionConversionInfo&) const = default;
};
