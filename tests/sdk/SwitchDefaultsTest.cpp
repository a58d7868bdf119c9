// The switches in force fall back to the configuration cache's record.
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "tests/sdk/SdkFixture.h"

namespace {

class ConfigTest : public SdkTest {};

// The switches are worked out anew on every read: the cache's record shows as soon as it is
// reloaded, and a stored record then wins over it.
TEST_F(ConfigTest, DefaultsAreNotCachedSoALaterStoreEntryIsSeen) {
  EXPECT_EQ(Global::RemoteConfig().onlineVersion, "1.0");
  auto& cache = ZovClient::ZovConfigCache::Instance();
  ZovClient::ZovRemoteConfig reply;
  reply.switchers_config.onlineVersion = "cache";
  cache.ReloadConfig(&reply);
  EXPECT_EQ(Global::RemoteConfig().onlineVersion, "cache");
  LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, eng::json::ToJson(SwitchesWithVersion("stored")));
  EXPECT_EQ(Global::RemoteConfig().onlineVersion, "stored");
  ZovClient::ZovRemoteConfig fresh;
  // The cache is one object for the process, so a default record replaces the one loaded above.
  cache.ReloadConfig(&fresh);
}

}  // namespace
