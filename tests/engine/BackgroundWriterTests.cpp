// The background writer: work runs in order off the calling thread, and the
// settings store waits for it before it closes, so a write handed over lands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/base/BackgroundWriter.h"
#include "engine/store/KeyValueStore.h"

namespace {

TEST(BackgroundWriter, RunsInOrderOffTheCallerAndTheStoreWaitsForItBeforeClosing) {
  const auto dir = std::filesystem::temp_directory_path() / ("pixolet_writer_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string file = (dir / "settings.db").string();
  auto& store = eng::KeyValueStore::Get();
  ASSERT_TRUE(store.Open(file));
  auto& writer = eng::BackgroundWriter::Shared();
  std::vector<int> seen;
  bool elsewhere = true;
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < 100; ++i) {
    writer.Run([&seen, &elsewhere, caller, i] {
      seen.push_back(i);
      elsewhere = elsewhere && std::this_thread::get_id() != caller;
    });
  }
  writer.Run([&store] {
    store.SetString("written", "by the writer");
    store.Save();
  });
  store.Close();  // waits for everything handed over
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(elsewhere);
  eng::KeyValueStore disk;
  ASSERT_TRUE(disk.Open(file));
  EXPECT_EQ(disk.GetString("written"), "by the writer");
  disk.Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
