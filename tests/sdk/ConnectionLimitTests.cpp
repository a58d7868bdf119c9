// The process-wide connection limit as the stand-in sees it: six requests
// held, never more open at once than the limit in force.
#include <gtest/gtest.h>

#include "sdk/network/NetworkConst.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using Fault = testsupport::LoopbackBackend::Fault;

class ConnectionLimit : public BackendTest {
 protected:
  // Sends six held requests, lets them through one at a time, returns the peak.
  int PeakOfSixHeld(int limit) {
    backend_->ResetCounts();
    backend_->SetFault("/tbc/sync_time/", {Fault::Hold});
    int done = 0;
    for (int i = 0; i < 6; ++i) {
      ZovClient::Client::SyncTime([&](const auto&) { ++done; }, [&](const auto&) { ++done; });
    }
    EXPECT_TRUE(backend_->WaitForHeld(limit));
    int released = 0;
    backend_->ClearFaults();
    while (done < 6 && released < 6) {
      backend_->ReleaseHeld();
      ++released;
      PumpUntil([&] { return done >= released; }, 120);
    }
    EXPECT_TRUE(PumpUntil([&] { return done == 6; }));
    return backend_->PeakOpenConnections();
  }
};

TEST_F(ConnectionLimit, TheClientsThreeAndTheEventLibrarysFive) {
  ZovNetwork::NetworkManager::Instance();
  eng::HttpClient::Configure(ZovNetwork::NetworkConst::MaxConnectionPerServer, ZovNetwork::NetworkConst::RequestTimeout,
                             ZovNetwork::NetworkConst::ConnectionTimeout);
  EXPECT_EQ(eng::HttpClient::MaxConnectionsPerServer(), 3);
  EXPECT_EQ(PeakOfSixHeld(3), 3);
  eng::HttpClient::Configure(5, 30, 10);  // the last configured wins
  EXPECT_EQ(PeakOfSixHeld(5), 5);
}

}  // namespace
