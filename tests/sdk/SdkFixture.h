#pragma once
// The core test world with the back-end client's configuration cache registered
// as the source of the default switches, as the start-up shell does.
#include "engine/base/ServiceRegistry.h"
#include "sdk/remote/ZovConfigCache.h"
#include "tests/core/CoreFixture.h"

class SdkTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::ServiceRegistry::Register<IRemoteSwitchDefaults>(&ZovClient::ZovConfigCache::Instance());
  }
  void TearDown() override {
    eng::ServiceRegistry::Reset();
    CoreTest::TearDown();
  }
};
