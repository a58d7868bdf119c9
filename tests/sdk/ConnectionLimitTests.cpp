// The process-wide connection limit as the stand-in sees it: of six requests
// sent at once, as many as the limit in force are held, never more.
#include <gtest/gtest.h>

#include "sdk/network/NetworkConst.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using Fault = testsupport::LoopbackBackend::Fault;

class ConnectionLimit : public BackendTest {
 protected:
  // Sends six requests the stand-in holds, waits until the limit's worth are
  // held, lets them go, and returns the most held at once. Held requests are
  // counted inside the handler, so a connection the server is still closing
  // after its answer is not counted against the next one.
  int PeakOfSixHeld(int limit) {
    backend_->ResetCounts();
    backend_->SetFault("/tbc/sync_time/", {Fault::Hold});
    int done = 0;
    for (int i = 0; i < 6; ++i) {
      ZovClient::Client::SyncTime([&](const auto&) { ++done; }, [&](const auto&) { ++done; });
    }
    // The bound only ends a failing run: the wait returns once they are held.
    EXPECT_TRUE(backend_->WaitForHeld(limit, 60));
    backend_->ClearFaults();
    backend_->ReleaseHeld();
    // A request past the limit that came before the faults were cleared waits for a second release.
    if (!PumpUntil([&] { return done == 6; }, 10)) backend_->ReleaseHeld();
    EXPECT_TRUE(PumpUntil([&] { return done == 6; }));
    return backend_->PeakHeld();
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
