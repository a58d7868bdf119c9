#pragma once
// The SDK test world talking to a loopback back end: fakes for the device
// bridge, the advertising id and the reachability; the back-end settings
// pointed at the stand-in with the test key "abc"; fresh caches; the client
// name configured. Frames let real transfers settle first, as a fake-clock run does.
#include <memory>
#include <string>
#include <vector>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/services/AdvertisingIdFake.h"
#include "engine/services/JavaBridgeFake.h"
#include "engine/services/ReachabilityFake.h"
#include "engine/json/JsonBinding.h"
#include "sdk/client/Client.h"
#include "sdk/client/ZovCardsDataCache.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/device/DeviceCommonInfoAndroid.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "sdk/events/EventSettings.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/NetworkManager.h"
#include "sdk/remote/ZovConfigCache.h"
#include "tests/sdk/SdkFixture.h"
#include "tools/testsupport/LoopbackBackend.h"

class BackendTest : public SdkTest {
 protected:
  static constexpr const char* kKey = "abc";
  static constexpr const char* kDeviceId = "d3v1c3marker0001";
  static constexpr const char* kAdvertId = "ad000000-marker-4000-8000-000000000001";
  static constexpr const char* kBridge = ZovDeviceInfo::DeviceCommonInfoAndroid::androidDeviceInfoBridgeClassName;

  void SetUp() override {
    SdkTest::SetUp();
    // The game's built-in set-up asset: the application identifier of the headers.
    eng::BuiltinResources::SetRoot(std::string(PIXOLET_SOURCE_DIR) + "/content/builtin");
    bridge_ = std::make_shared<eng::JavaBridgeFake>();
    bridge_->SetText(kBridge, "CountryCode", "DE");
    bridge_->SetInt(kBridge, "TimeZone", 2);
    bridge_->SetText(kBridge, "DeviceId", kDeviceId);
    bridge_->SetText(kBridge, "DeviceModel", "Bench Rig");
    bridge_->SetText(kBridge, "OSTypeVersion", "Linux 6.1");
    bridge_->SetText(kBridge, "Carrier", "");
    bridge_->SetText(kBridge, "DeviceSavedUserName", "tester");
    eng::JavaBridge::SetService(bridge_);
    advert_ = std::make_shared<eng::AdvertisingIdFake>();
    advert_->SetAnswer({kAdvertId, true, ""});
    eng::AdvertisingId::SetService(advert_);
    reach_ = std::make_shared<eng::ReachabilityFake>();
    eng::Reachability::SetService(reach_);
    ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
    eng::HttpClient::Configure(3, 10, 10);
    eng::HttpClient::SetCaFile("");
    backend_ = StartBackend();
    UseBackend(*backend_, kKey);
    ZovClient::Client::SetClientName("Android_Pixolet");
    ResetCaches();
  }

  void TearDown() override {
    ZovNetwork::NetworkManager::Instance().AbortAll();
    eng::HttpClient::AbortAll();
    if (backend_) backend_->Stop();
    eng::HttpTransport::Get().WaitIdle(5);
    eng::MainThread::Drain();
    ZovNetwork::BackendSettings::Reset();
    ZovNetwork::ZovAPIBaseHelper::Reset();
    eng::HttpClient::SetCaFile("");
    eng::JavaBridge::SetService(nullptr);
    eng::AdvertisingId::SetService(nullptr);
    eng::Reachability::SetService(nullptr);
    ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
    Env::SetDebugMode(false);
    eng::BuiltinResources::SetRoot("");
    SdkTest::TearDown();
  }

  static std::unique_ptr<testsupport::LoopbackBackend> StartBackend(const std::string& key = kKey,
                                                                    const std::string& tlsFolder = "",
                                                                    std::vector<std::string> names = {"127.0.0.1"}) {
    testsupport::LoopbackBackend::Options options;
    options.key = key;
    options.tlsFolder = tlsFolder;
    options.tlsNames = std::move(names);
    options.eventKey = ZovEventSystem::EventSettings::kDefaultKey;
    auto backend = std::make_unique<testsupport::LoopbackBackend>(options);
    EXPECT_TRUE(backend->Start()) << backend->Error();
    return backend;
  }

  // Both bases at this stand-in, signed with key.
  static void UseBackend(const testsupport::LoopbackBackend& backend, const std::string& key) {
    auto& settings = ZovNetwork::BackendSettings::Current();
    settings.developmentBase = backend.BaseUrl();
    settings.productionBase = backend.BaseUrl();
    settings.signatureKey = key;
    ZovClient::Client::SetClientName("Android_Pixolet");
  }

  // Both bases at this address.
  static void UseBackendBase(const std::string& base) {
    auto& settings = ZovNetwork::BackendSettings::Current();
    settings.developmentBase = base;
    settings.productionBase = base;
    ZovClient::Client::SetClientName("Android_Pixolet");
  }

  // The caches as a fresh process builds them from the store.
  static void ResetCaches() {
    ZovClient::ZovUserInfoCache::Instance().ReloadFromStore();
    ZovClient::ZovConfigCache::Instance().config = ZovClient::ZovRemoteConfig();
    ZovClient::ZovCardsDataCache::Instance().Clear();
  }

  // A fresh process on the same store: the run state and the caches again.
  void Relaunch() {
    Restart();
    ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
    ResetCaches();
  }

  // Frames until done holds; each first lets running transfers settle.
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      eng::HttpTransport::Get().WaitIdle(3.0);
      eng::Runtime::Get().RunFrame();
    }
    return done();
  }

  std::vector<testsupport::LoopbackBackend::Seen> Requests() const { return backend_->Requests(); }
  static eng::json::Json BodyOf(const testsupport::LoopbackBackend::Seen& seen) {
    return eng::json::Json::parse(seen.body, nullptr, false);
  }

  std::shared_ptr<eng::JavaBridgeFake> bridge_;
  std::shared_ptr<eng::AdvertisingIdFake> advert_;
  std::shared_ptr<eng::ReachabilityFake> reach_;
  std::unique_ptr<testsupport::LoopbackBackend> backend_;
};
