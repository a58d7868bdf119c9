// The settings store against a real SQLite file that another program locks,
// that has a page overwritten or that was cut short: what the player had is
// written or rescued, and a failed save is told even with logging off.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreSalvage.h"
#include "tests/engine/KernelFixture.h"

namespace {

namespace fs = std::filesystem;

// A second program's connection to the store file.
class OtherConnection {
 public:
  // A failed open is not reported here; it shows later, as false from Exec or "<error>" from One.
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  // Closing with a transaction open rolls it back, which is how tests let go of a lock by dropping
  // the object.
  ~OtherConnection() { sqlite3_close(db_); }
  // A copy would close the same connection a second time.
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Gives the first column of the first row as text, numbers included. NULL becomes an empty
  // string; a failed statement or one with no rows gives "<error>".
  std::string One(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      // Copied now, because SQLite's text is gone once the statement is finalized.
      out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Moves on by one character after each hit, so overlapping ones count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Works on a folder of its own with the real file in it. Tests use both the shared store, which
// the runtime saves, and local stores that stand for another start of the game.
class StoreRescueTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // The process id and test name keep runs side by side out of each other's files.
    dir = fs::temp_directory_path() / ("pixolet-rescue-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.db").string();
  }
  void TearDown() override {
    // Closed before the folder goes, and its timeout set back, because the shared store lives on
    // into the next test.
    eng::KeyValueStore::Get().Close();
    eng::KeyValueStore::Get().SetBusyTimeout(2000);
    eng::Runtime::Get().ClearHooks();
    fs::remove_all(dir);
    KernelTest::TearDown();
  }

  // The player's coins, a catalogue-sized text that spills over several pages,
  // and a few small keys, saved in that order.
  void WritePlayersStore(int fillers = 0) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("KEY_COIN", 777);
    // Saved separately and first, so the coins are in the file before the long text takes up its
    // pages; the cut-short test needs them near the front.
    ASSERT_TRUE(store.Save());
    // With pages of 4096 bytes this takes about ten, far more than one row's share of a page.
    store.SetString("REMOTEASSETLIST", std::string(40000, 'c'));
    store.SetInt("ABMODE", 1);
    store.SetInt("MusicToggle", 0);
    store.SetString("RecentGame", "heart0101");
    for (int i = 0; i < fillers; ++i) store.SetString("filler" + std::to_string(i), std::string(60, 'f'));
    ASSERT_TRUE(store.Save());
  }

  // Reads through a store of its own, so it sees what reached the file and not what another store
  // holds in memory. A missing key gives -1.
  int SavedInt(const std::string& key) {
    eng::KeyValueStore view;
    EXPECT_TRUE(view.Open(file));
    return view.GetInt(key, -1);
  }

  std::string IntegrityOf(const std::string& path) {
    OtherConnection check(path);
    // A sound file answers "ok"; otherwise this is the first problem SQLite lists.
    return check.One("PRAGMA integrity_check");
  }

  fs::path dir;
  std::string file;
};

// Follows one store through a locked start, a save that cannot get in, a save that can, and the
// same again at quitting. No value may be lost on the way.
TEST_F(StoreRescueTest, AStoreLockedAtStartIsOpenedAtALaterSavePointAndGetsWhatWasKept) {
  WritePlayersStore();
  auto& store = eng::KeyValueStore::Get();
  // Far shorter than the 2000 that teardown puts back, so attempts on the locked file give up
  // quickly.
  store.SetBusyTimeout(20);
  auto other = std::make_unique<OtherConnection>(file);
  // A database browser holding the file in the middle of an edit it never
  // commits; a tiny cache makes it write the edit into the file itself.
  ASSERT_TRUE(other->Exec("PRAGMA cache_size=1"));
  // An exclusive lock keeps readers out as well as writers.
  ASSERT_TRUE(other->Exec("BEGIN EXCLUSIVE"));
  ASSERT_TRUE(other->Exec("UPDATE settings SET value = 1 WHERE key = 'KEY_COIN'"));
  ASSERT_TRUE(other->Exec("UPDATE settings SET value = 'x' WHERE key = 'REMOTEASSETLIST'"));
  // The journal holds the pages as they were before the edit, and it shows that the edit was
  // really begun on disk.
  ASSERT_TRUE(fs::exists(file + "-journal"));

  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.dataDir = dir.string();
  config.logLevel = eng::LogLevel::Info;
  eng::Runtime& runtime = eng::Runtime::Get();
  runtime.ClearHooks();
  eng::LogCapture log;
  runtime.Init(config);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log.Contains("values are kept in memory until a save can open it")) << log.Text();
  // The unfinished edit set the coins to 1, so 777 can come only from undoing it in the copy.
  EXPECT_EQ(store.GetInt("KEY_COIN"), 777) << "the player's values are read from a copy meanwhile";
  EXPECT_EQ(store.GetString("RecentGame"), "heart0101");

  store.SetInt("finished_heart0101", 1);  // a finished picture
  store.SetInt("KEY_COIN", store.GetInt("KEY_COIN") + 10);  // and its reward
  runtime.SetPaused(true);                // a save point while still locked
  // Leaves the pause again, so that the next SetPaused(true) is a new save point.
  runtime.SetPaused(false);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(store.HasUnsavedChanges());

  // Dropping the connection rolls its edit back, so the file holds 777 coins once more.
  other.reset();  // the other program lets go
  runtime.SetPaused(true);
  EXPECT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(SavedInt("finished_heart0101"), 1);
  // 777 + 10, read from the file: the value worked out while locked is what gets written.
  EXPECT_EQ(SavedInt("KEY_COIN"), 787);
  EXPECT_EQ(SavedInt("MusicToggle"), 0) << "the rows already there stay";
  // The test set no value for this key, so it shows that opening late still brings in the stored
  // rows.
  EXPECT_EQ(store.GetInt("ABMODE"), 1) << "and are read once open";
  runtime.SetPaused(false);

  // Locked again before quitting: the quit save waits its turn the same way.
  store.Close();
  other = std::make_unique<OtherConnection>(file);
  ASSERT_TRUE(other->Exec("BEGIN EXCLUSIVE"));
  EXPECT_FALSE(store.Open(file));
  // Open failed, yet the last saved value is there, as at the first start.
  EXPECT_EQ(store.GetInt("KEY_COIN"), 787);
  store.SetInt("KEY_COIN", 800);
  EXPECT_FALSE(store.Save());
  other.reset();
  // The lock has gone, so the save at shutdown is the one that brings the 800 to the file.
  runtime.Shutdown();
  EXPECT_EQ(SavedInt("KEY_COIN"), 800);
}

TEST_F(StoreRescueTest, AFailedSaveIsLoggedOnceAtErrorLevelWithLoggingOffAndTheValuesStay) {
  WritePlayersStore();
  eng::KeyValueStore store;
  store.SetBusyTimeout(20);
  ASSERT_TRUE(store.Open(file));
  OtherConnection other(file);
  // An immediate transaction takes the write lock but lets others read, so here saving fails with
  // the store already open.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // a backup tool in the middle of a write
  eng::LogCapture log;
  eng::SetLogLevel(eng::LogLevel::Off);  // the game's default
  store.SetInt("KEY_COIN", 790);
  EXPECT_FALSE(store.Save());
  store.SetInt("UNLOCK_PROGRESS", 3);
  // A second failure in a row, made so that the count below can show it was not logged again.
  EXPECT_FALSE(store.Save());
  const std::string line = "[KeyValueStore] [error] settings store: saving " + file + " failed (database is locked)";
  EXPECT_EQ(Count(log.Text(), line), 1u) << log.Text();
  EXPECT_FALSE(log.Contains("save failed, ")) << "the ordinary lines stay behind the switch";
  EXPECT_EQ(store.GetInt("KEY_COIN"), 790);
  // Ends the other write, after which one save must bring over both values, including the one from
  // the first failed try.
  ASSERT_TRUE(other.Exec("ROLLBACK"));
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SavedInt("KEY_COIN"), 790);
  EXPECT_EQ(SavedInt("UNLOCK_PROGRESS"), 3);
}

// Damages the same index twice, once under an open store and once before opening, as the two are
// noticed at different moments.
TEST_F(StoreRescueTest, AnOverwrittenIndexPageIsFoundAtTheNextSaveAndEveryRowIsRescued) {
  WritePlayersStore(300);
  // Read once, from the first file; the second overwrite uses the same numbers on the rescued
  // file.
  int indexRoot = 0, pageSize = 0;
  {
    OtherConnection raw(file);
    // The name is SQLite's own for the index it builds behind the table's unique key.
    indexRoot = std::stoi(raw.One("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_settings_1'"));
    pageSize = std::stoi(raw.One("PRAGMA page_size"));
  }
  // Garbage over the key index's root page; the file's change counter moves on
  // too, so that an open connection reads the page afresh instead of its cache.
  auto overwriteIndexRoot = [&] {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so root page 5 with pages of 4096 bytes starts at byte 16384.
    f.seekp(static_cast<std::streamoff>(indexRoot - 1) * pageSize);
    const std::string garbage(static_cast<size_t>(pageSize), '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    f.seekg(24);
    unsigned char counter[4];
    f.read(reinterpret_cast<char*>(counter), 4);
    // The counter is big-endian, so this is its lowest byte. 255 wraps to 0 without a carry, which
    // is still a different value, and different is enough.
    counter[3] = static_cast<unsigned char>(counter[3] + 1);
    // Going from reading to writing on one stream needs a seek in between, and the read has moved
    // the position past the counter.
    f.seekp(24);
    f.write(reinterpret_cast<const char*>(counter), 4);
  };
  auto expectEveryRow = [&](int coins) {
    EXPECT_EQ(IntegrityOf(file), "ok");
    eng::KeyValueStore reopened;
    // A failed ASSERT leaves this lambda, not the test that calls it.
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("finished_heart0101"), 1);
    EXPECT_EQ(reopened.GetInt("KEY_COIN"), coins);
    EXPECT_EQ(reopened.GetString("REMOTEASSETLIST").size(), 40000u);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(reopened.Has("filler" + std::to_string(i))) << i;
  };

  // The page goes bad while the game runs: reads still work, the next save finds it.
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  overwriteIndexRoot();
  EXPECT_EQ(store.GetInt("KEY_COIN"), 777);
  eng::LogCapture log;
  eng::SetLogLevel(eng::LogLevel::Off);
  store.SetInt("finished_heart0101", 1);
  // Save succeeds although it met the damage: the rescue happens inside it and the new value goes
  // along.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("settings store: " + file + " was damaged (quick check: ")) << log.Text();
  EXPECT_TRUE(log.Contains("the damaged file kept as " + file + ".corrupt-1")) << log.Text();
  EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
  EXPECT_NE(IntegrityOf(file + ".corrupt-1"), "ok") << "the damaged copy is kept as it was";
  expectEveryRow(777);
  // Saves go on as usual in the rescued store.
  store.SetInt("KEY_COIN", 778);
  EXPECT_TRUE(store.Save());
  // Closed first, so that the next damage is met by a store just opening and not by one already
  // running.
  store.Close();

  // Found bad at the start: rescued before anything is written into it.
  overwriteIndexRoot();
  // Without this the messages of the first rescue would still be in the captured text.
  log.Clear();
  eng::KeyValueStore next;
  ASSERT_TRUE(next.Open(file));
  EXPECT_TRUE(log.Contains("the damaged file kept as " + file + ".corrupt-2")) << log.Text();
  expectEveryRow(778);
}

// The quick check does not compare index entries with table rows, so a file can pass it and still
// fail a write.
TEST_F(StoreRescueTest, DamageTheQuickCheckMissesIsFoundByTheFullCheck) {
  // Two bytes changed by the fuzzer: the pages are well formed, but a write
  // through the key index meets damage.
  fs::copy_file(fs::path(PIXOLET_SOURCE_DIR) / "tools/fuzz/corpus/store_file/index_out_of_step.db", file);
  {
    OtherConnection raw(file);
    // Guards the test's premise: if this sample failed the quick check, the full check would not
    // be put to the test.
    ASSERT_EQ(raw.One("PRAGMA quick_check"), "ok");
  }
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  // Taken from the sample as it is, so the later comparison does not depend on knowing its
  // content.
  const std::string recent = store.GetString("RecentGame");
  eng::LogCapture log;
  store.SetInt("KEY_COIN", 4242);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("was damaged (integrity check: ")) << log.Text();
  EXPECT_EQ(IntegrityOf(file), "ok");
  EXPECT_EQ(SavedInt("KEY_COIN"), 4242);
  eng::KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetString("RecentGame"), recent);
}

TEST_F(StoreRescueTest, AHeaderThatForbidsWritingIsRescuedAtTheNextSave) {
  WritePlayersStore();
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);  // the file format's write version (found by the store-file fuzzer)
    // SQLite treats a file whose write version is above those it knows as read-only, so opening
    // and reading work and the first save is what fails.
    f.put('\xff');
  }
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("KEY_COIN"), 777);
  eng::LogCapture log;
  store.SetInt("KEY_COIN", 790);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("was damaged (its header forbids writing)")) << log.Text();
  EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
  EXPECT_EQ(SavedInt("KEY_COIN"), 790);
  EXPECT_EQ(SavedInt("ABMODE"), 1);
}

// The damage is met on opening, and Open must both succeed and hold every row whose pages were
// left.
TEST_F(StoreRescueTest, AStoreCutShortHasTheRowsThatStillReadRescuedBeforeStartingOver) {
  WritePlayersStore();
  const auto whole = fs::file_size(file);
  int pageSize = 0;
  {
    OtherConnection raw(file);
    pageSize = std::stoi(raw.One("PRAGMA page_size"));
  }
  // Makes sure that cutting to three pages takes away more than half of the file.
  ASSERT_GT(whole, static_cast<uintmax_t>(pageSize) * 6) << "the long text spills over pages";
  fs::resize_file(file, static_cast<uintmax_t>(pageSize) * 3);  // only the first pages survive

  eng::KeyValueStore store;
  eng::LogCapture log;
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(log.Contains("was damaged")) << log.Text();
  EXPECT_EQ(store.GetInt("KEY_COIN"), 777) << "the coins were still in the file";
  EXPECT_EQ(store.GetInt("ABMODE"), 1);
  EXPECT_EQ(store.GetInt("MusicToggle", -1), 0);
  EXPECT_EQ(store.GetString("RecentGame"), "heart0101");
  EXPECT_FALSE(store.Has("REMOTEASSETLIST")) << "its pages are gone; the catalogue is fetched again";
  // The copy set aside has the cut file's exact size, so nothing was repaired or added in it.
  EXPECT_EQ(fs::file_size(file + ".corrupt-1"), static_cast<uintmax_t>(pageSize) * 3);
  EXPECT_EQ(IntegrityOf(file), "ok");
}

TEST_F(StoreRescueTest, AKeyFoundInTwoRowsIsRescuedWithItsLaterSave) {
  // What a damaged key index leaves behind: a later save added a second row.
  {
    OtherConnection raw(file);
    // No unique key here, unlike the store's own table, which lets the same key go in twice.
    ASSERT_TRUE(raw.Exec("CREATE TABLE settings (key TEXT NOT NULL, kind INTEGER NOT NULL, value)"));
    ASSERT_TRUE(raw.Exec("INSERT INTO settings VALUES ('KEY_COIN', 1, 777), ('ABMODE', 1, 1), ('KEY_COIN', 1, 4242)"));
  }
  const eng::StoredRows rows = eng::StoreSalvage::ReadRows(file);
  // Three rows come down to two keys; for the double one the row added later wins, 4242 over 777.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at("KEY_COIN").integer, 4242);
  EXPECT_EQ(rows.at("ABMODE").integer, 1);
}

TEST_F(StoreRescueTest, EveryDamagedCopyIsKeptNumberedAndOnlyTheNewestFew) {
  // Two rounds more than are kept: with k kept there are k + 2 copies made, and numbers 1 and 2
  // must be gone.
  const int rounds = eng::StoreSalvage::kKeptAside + 2;
  for (int round = 1; round <= rounds; ++round) {
    // Replaces the store rescued in the round before with text that is no database, so each round
    // starts from new damage. The '#' padding also marks where the round's text ends when it is
    // read back.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "damaged store of round " << round
                                                            << std::string(200, '#');
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("round", round);
    ASSERT_TRUE(store.Save());
  }
  for (int n = 1; n <= rounds; ++n) {
    const std::string aside = file + ".corrupt-" + std::to_string(n);
    SCOPED_TRACE(aside);
    if (n <= rounds - eng::StoreSalvage::kKeptAside) {
      EXPECT_FALSE(fs::exists(aside));
      continue;
    }
    std::ifstream in(aside, std::ios::binary);
    std::string first;
    // Stops at the first '#', leaving the text that tells which round the copy came from.
    std::getline(in, first, '#');
    EXPECT_EQ(first, "damaged store of round " + std::to_string(n));
  }
  // Numbering goes on from the highest copy; the gaps left by removed ones are not filled.
  EXPECT_EQ(eng::StoreSalvage::NextAsideName(file), file + ".corrupt-" + std::to_string(rounds + 1));
  EXPECT_EQ(SavedInt("round"), rounds);
}

TEST_F(StoreRescueTest, AStoredNumberOutsideInt32GivesTheDefaultWithALogLine) {
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // Saving any value makes the store create its table, which the raw insert below needs.
    store.SetInt("placeholder", 0);
    ASSERT_TRUE(store.Save());
  }
  {
    OtherConnection raw(file);
    // One value beyond each end of the 32-bit range and the two ends themselves. 4294967296 is 2
    // to the 32nd, which would turn into 0 if its upper bits were simply dropped.
    ASSERT_TRUE(raw.Exec("INSERT OR REPLACE INTO settings VALUES ('KEY_COIN', 1, 4294967296), "
                         "('low', 1, -2147483649), ('max', 1, 2147483647), ('min', 1, -2147483648)"));
  }
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  eng::LogCapture log;
  EXPECT_EQ(store.GetInt("KEY_COIN", 5), 5);
  EXPECT_TRUE(log.Contains("'KEY_COIN' holds 4294967296, which is no 32-bit int; using the default 5")) << log.Text();
  EXPECT_EQ(store.GetInt("low", 6), 6);
  EXPECT_EQ(store.GetInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
  // applied.
  EXPECT_EQ(store.GetInt("min"), -2147483647 - 1);
}

}  // namespace
