#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/KernelFixture.h"

namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("pixolet-kv-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.db").string();
  }
  void TearDown() override {
    eng::KeyValueStore::Get().Close();
    eng::Runtime::Get().ClearHooks();
    fs::remove_all(dir);
    KernelTest::TearDown();
  }

  // Runs body in a child process and returns its exit code.
  template <class F>
  static int InChild(F&& body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string file;
};

// A child that ends early must fail the test, not kill it: writes to its pipe
// then fail instead of raising SIGPIPE.
class IgnoreBrokenPipes {
 public:
  IgnoreBrokenPipes() : previous_(::signal(SIGPIPE, SIG_IGN)) {}
  ~IgnoreBrokenPipes() { ::signal(SIGPIPE, previous_); }
  IgnoreBrokenPipes(const IgnoreBrokenPipes&) = delete;
  IgnoreBrokenPipes& operator=(const IgnoreBrokenPipes&) = delete;

 private:
  void (*previous_)(int);
};

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
  const std::string odd = "x'); DROP TABLE settings; --";
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("ABMODE", 1);
    store.SetInt("negative", -42);
    store.SetFloat("volume", 0.75f);
    store.SetString("HOTSERVERURL", "http://127.0.0.1:8080/resources/Pixolet/");
    store.SetString("greeting", "开始解包资源");
    store.SetString(odd, odd);
    store.SetString("empty", "");
    EXPECT_EQ(store.GetInt("ABMODE"), 1) << "visible before Save";
    ASSERT_TRUE(store.Save());
  }
  eng::KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("ABMODE"), 1);
  EXPECT_EQ(reopened.GetInt("negative"), -42);
  EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.75f);
  EXPECT_EQ(reopened.GetString("HOTSERVERURL"), "http://127.0.0.1:8080/resources/Pixolet/");
  EXPECT_EQ(reopened.GetString("greeting"), "开始解包资源");
  EXPECT_EQ(reopened.GetString(odd), odd);
  EXPECT_TRUE(reopened.Has("empty"));
  EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
}

TEST_F(KeyValueStoreTest, ReadingAnotherKindGivesTheCallersDefault) {
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "7");
  for (int pass = 0; pass < 2; ++pass) {  // pending, then saved
    SCOPED_TRACE(pass);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_FLOAT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("f", 9), 9);
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_EQ(store.GetInt("missing", 3), 3);
    store.Save();
  }
}

TEST_F(KeyValueStoreTest, DeleteAndDeleteAllAreVisibleAtOnceAndReachTheFileOnSave) {
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.Save();
  store.Delete("a");
  EXPECT_FALSE(store.Has("a"));
  {
    eng::KeyValueStore other;  // another view of the file sees only what was saved
    ASSERT_TRUE(other.Open(file));
    EXPECT_TRUE(other.Has("a"));
  }
  store.Save();
  store.DeleteAll();
  store.SetInt("c", 3);
  EXPECT_FALSE(store.Has("b"));
  store.Save();
  eng::KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_FALSE(reopened.Has("a"));
  EXPECT_FALSE(reopened.Has("b"));
  EXPECT_EQ(reopened.GetInt("c"), 3);
}

TEST_F(KeyValueStoreTest, UnsavedValuesAreLostWhenTheProcessDies) {
  int code = InChild([&] {
    eng::KeyValueStore store;
    if (!store.Open(file)) return 10;
    store.SetInt("a", 1);
    if (!store.Save()) return 11;
    store.SetInt("a", 2);
    store.SetInt("b", 3);
    ::_exit(0);  // a crash: no Save, no destructor
  });
  ASSERT_EQ(code, 0);
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.Has("b"));
}

TEST_F(KeyValueStoreTest, CrashHalfwayThroughASaveLeavesTheLastSavedState) {
  static constexpr size_t kKeys = 40;
  int code = InChild([&] {
    eng::KeyValueStore store;
    if (!store.Open(file)) return 10;
    for (size_t i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), 1);
    if (!store.Save()) return 11;
    for (size_t i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), 2);
    store.SetSaveProbe([](size_t rows) {
      if (rows == kKeys / 2) ::_exit(0);  // dies with half the rows written
    });
    store.Save();
    return 12;
  });
  ASSERT_EQ(code, 0);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  for (size_t i = 0; i < kKeys; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i)), 1) << i;
}

// Every save is held half-way (its rows partly written) while another process
// opens the file and reads it: the reader sees the last whole save, never the
// one in progress, and after the last commit it sees that one.
TEST_F(KeyValueStoreTest, AnotherProcessReadingDuringSavesSeesOnlyWholeSaves) {
  constexpr size_t kKeys = 100;
  constexpr int kGenerations = 10;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (size_t i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), 0);
    ASSERT_TRUE(store.Save());
  }
  IgnoreBrokenPipes pipes;
  int midSave[2], readDone[2];
  ASSERT_EQ(::pipe(midSave), 0);
  ASSERT_EQ(::pipe(readDone), 0);
  // The generation every key holds, or -1 when they differ or cannot be read.
  auto wholeGeneration = [&] {
    eng::KeyValueStore view;
    if (!view.Open(file)) return -1;
    const int generation = view.GetInt("k0", -1);
    for (size_t i = 1; i < kKeys; ++i) {
      if (view.GetInt("k" + std::to_string(i), -2) != generation) return -1;
    }
    return generation;
  };
  pid_t reader = ::fork();
  if (reader == 0) {
    ::close(midSave[1]);
    ::close(readDone[0]);
    // Exit 0: each read during save g saw generation g - 1 whole, and the last
    // read after every save saw the last generation. 1 + g: the read during save g saw something else.
    for (int g = 1; g <= kGenerations + 1; ++g) {
      char signal = 0;
      if (::read(midSave[0], &signal, 1) != 1) ::_exit(100);
      const int expected = g <= kGenerations ? g - 1 : kGenerations;
      if (wholeGeneration() != expected) ::_exit(1 + g);
      if (::write(readDone[1], &signal, 1) != 1) ::_exit(101);
    }
    ::_exit(0);
  }
  ::close(midSave[0]);
  ::close(readDone[1]);
  eng::KeyValueStore writer;
  ASSERT_TRUE(writer.Open(file));
  int held = 0;
  writer.SetSaveProbe([&](size_t rows) {
    if (rows != kKeys / 2) return;
    // Half the rows are written inside the transaction: let the reader read now.
    char signal = 'm';
    if (::write(midSave[1], &signal, 1) == 1 && ::read(readDone[0], &signal, 1) == 1) ++held;
  });
  for (int g = 1; g <= kGenerations; ++g) {
    for (size_t i = 0; i < kKeys; ++i) writer.SetInt("k" + std::to_string(i), g);
    ASSERT_TRUE(writer.Save());
  }
  writer.SetSaveProbe(nullptr);
  char signal = 'e';
  EXPECT_EQ(::write(midSave[1], &signal, 1), 1);  // and a read after the last save
  EXPECT_EQ(::read(readDone[0], &signal, 1), 1);
  int status = 0;
  ::waitpid(reader, &status, 0);
  ::close(midSave[1]);
  ::close(readDone[0]);
  EXPECT_EQ(held, kGenerations) << "every save was read during its transaction";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2..11: a read during that save saw a half-written or a lost state; "
                                       "12: the last save never showed; 100+: the pipes broke";
}

// A save that fails keeps its changes: they stay visible, stay pending and are
// all written by the next save that succeeds.
TEST_F(KeyValueStoreTest, AFailedSaveKeepsItsChangesForTheNextSave) {
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetInt("gone", 1);
  ASSERT_TRUE(store.Save());
  // Another connection to the file makes the next save fail on one of its rows.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  store.SetInt("a", 2);
  store.Delete("gone");
  store.SetInt("poison", 3);
  store.SetString("z", "last");
  {
    eng::LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("save failed"));
  }
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.Has("gone"));
  EXPECT_EQ(store.GetString("z"), "last");
  {
    eng::KeyValueStore view;  // the failed save wrote nothing
    ASSERT_TRUE(view.Open(file));
    EXPECT_EQ(view.GetInt("a"), 1);
    EXPECT_TRUE(view.Has("gone"));
    EXPECT_FALSE(view.Has("z"));
  }
  ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  eng::KeyValueStore view;
  ASSERT_TRUE(view.Open(file));
  EXPECT_EQ(view.GetInt("a"), 2);
  EXPECT_FALSE(view.Has("gone"));
  EXPECT_EQ(view.GetInt("poison"), 3);
  EXPECT_EQ(view.GetString("z"), "last");
}

// DeleteAll alone is a change to save; after the save the deleted keys are gone
// from memory as from the file, and a key set again afterwards comes back alone.
TEST_F(KeyValueStoreTest, DeleteAllOnItsOwnReachesTheFileAndDeletedKeysStayGone) {
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetString("b", "two");
  ASSERT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_FALSE(store.Has("a")) << "a deleted key came back after the save";
  EXPECT_FALSE(store.Has("b"));
  {
    eng::KeyValueStore view;
    ASSERT_TRUE(view.Open(file));
    EXPECT_FALSE(view.Has("a")) << "DeleteAll never reached the file";
    EXPECT_FALSE(view.Has("b"));
  }
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.Has("a"));
  EXPECT_EQ(store.GetInt("c"), 3);
  store.Close();
  eng::KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_FALSE(reopened.Has("a"));
  EXPECT_EQ(reopened.GetInt("c"), 3);
}

// A child process saves in a loop and is killed (SIGKILL) at random moments,
// inside saves and between them. Every restart reads a store that holds one
// whole save: the last one the child finished, or the one it was committing
// when it died; never a mix of two, never an empty or unreadable file.
TEST_F(KeyValueStoreTest, KilledAtAnyMomentTheStoreHoldsOneWholeSave) {
  constexpr int kKeys = 60;
  constexpr int kRounds = 24;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  IgnoreBrokenPipes pipes;
  int lastFinished = 0;  // the generation of the last save a child reported finished
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(reports[0]);
      eng::KeyValueStore store;
      if (!store.Open(file)) ::_exit(10);
      int g = store.GetInt("gen", 0);
      for (;;) {
        ++g;
        for (int i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), g);
        store.SetString("text", std::string(static_cast<size_t>(g % 9) * 500, static_cast<char>('a' + g % 26)));
        store.SetInt("gen", g);
        if (store.Save() && ::write(reports[1], &g, sizeof g) != sizeof g) ::_exit(11);
      }
    }
    ::close(reports[1]);
    // Let it finish two to five saves, timing the last one, then kill it at a
    // random moment of the next save (or just after it).
    const int waitFor = std::uniform_int_distribution<int>(2, 5)(random);
    int g = 0;
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration oneSave{};
    for (int n = 0; n < waitFor && ::read(reports[0], &g, sizeof g) == sizeof g; ++n) {
      lastFinished = g;
      const auto now = std::chrono::steady_clock::now();
      oneSave = now - last;
      last = now;
    }
    const auto killAt =
        last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   oneSave * std::uniform_real_distribution<double>(0.0, 1.2)(random));
    while (std::chrono::steady_clock::now() < killAt) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
    while (::read(reports[0], &g, sizeof g) == sizeof g) lastFinished = g;  // reports sent before it died
    ::close(reports[0]);

    eng::KeyValueStore view;
    ASSERT_TRUE(view.Open(file));
    const int gen = view.GetInt("gen", -1);
    EXPECT_GE(gen, lastFinished) << "a finished save was lost";
    EXPECT_LE(gen, lastFinished + 1) << "more than the save in progress";
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(view.GetInt("k" + std::to_string(i), -1), gen) << "torn at k" << i;
    EXPECT_EQ(view.GetString("text", "?"),
              std::string(static_cast<size_t>(gen % 9) * 500, static_cast<char>('a' + gen % 26)));
    lastFinished = gen;
    view.Close();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, RuntimeSavesOnPauseAndOnQuit) {
  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.dataDir = dir.string();
  eng::Runtime& runtime = eng::Runtime::Get();
  runtime.ClearHooks();
  runtime.Init(config);
  auto& store = eng::KeyValueStore::Get();
  const std::string path = (dir / eng::Runtime::kSettingsFileName).string();
  ASSERT_EQ(store.FilePath(), path);

  auto savedInt = [&](const char* key) {
    eng::KeyValueStore view;
    EXPECT_TRUE(view.Open(path));
    return view.GetInt(key, -1);
  };
  store.SetInt("paused", 1);
  runtime.RunFrame();
  EXPECT_EQ(savedInt("paused"), -1);
  runtime.SetPaused(true);
  EXPECT_EQ(savedInt("paused"), 1);
  runtime.SetPaused(false);

  store.SetInt("quit", 2);
  runtime.Shutdown();
  EXPECT_EQ(savedInt("quit"), 2);
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a settings store, just some bytes that happen to be here";
  }
  eng::LogCapture log;
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
}

class PreferencesTest : public KeyValueStoreTest {
 protected:
  void SetUp() override {
    KeyValueStoreTest::SetUp();
    ASSERT_TRUE(eng::KeyValueStore::Get().Open(file));
  }
  // What a fresh reader of the file sees: every write must already be there.
  int SavedInt(const char* key) {
    eng::KeyValueStore view;
    EXPECT_TRUE(view.Open(file));
    return view.GetInt(key, -99);
  }
};

struct Record {
  int coins = 0;
  std::vector<std::string> props;
  template <class V>
  void Fields(V& v) {
    v("coins", coins);
    v("props", props);
  }
};

TEST_F(PreferencesTest, TypedValuesRoundTripAndEveryWriteIsSaved) {
  using P = eng::Preferences;
  P::SetInt("coins", 120);
  EXPECT_EQ(SavedInt("coins"), 120);
  P::SetBool("sound", true);
  EXPECT_EQ(SavedInt("sound"), 1);
  P::SetString("name", "小珠");
  P::SetIntArray("finished", {3, 1, 4});
  P::SetStringArray("themes", {"wood", "木"});
  P::SetObject("record", Record{50, {"Tweezer"}});

  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges());
  EXPECT_EQ(P::GetInt("coins"), 120);
  EXPECT_TRUE(P::GetBool("sound"));
  EXPECT_EQ(P::GetString("name"), "小珠");
  EXPECT_EQ(P::GetIntArray("finished"), (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(P::GetStringArray("themes"), (std::vector<std::string>{"wood", "木"}));
  Record r;
  ASSERT_TRUE(P::GetObject("record", r));
  EXPECT_EQ(r.coins, 50);
  EXPECT_EQ(r.props, (std::vector<std::string>{"Tweezer"}));
  P::Delete("coins");
  EXPECT_EQ(SavedInt("coins"), -99);
}

TEST_F(PreferencesTest, AKeyReadAsAnotherKindGivesTheDefault) {
  using P = eng::Preferences;
  P::SetString("text", "[1,2]");
  P::SetIntArray("ints", {1, 2});
  P::SetStringArray("strings", {"a"});
  P::SetInt("two", 2);
  EXPECT_EQ(P::GetIntArray("text", {9}), (std::vector<int>{9}));
  EXPECT_EQ(P::GetString("ints", "d"), "d");
  EXPECT_EQ(P::GetIntArray("strings", {9}), (std::vector<int>{9}));
  EXPECT_EQ(P::GetStringArray("ints", {"d"}), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(P::GetBool("text", true));
  EXPECT_FALSE(P::GetBool("text", false));
  EXPECT_TRUE(P::GetBool("two", false)) << "any non-zero int is true";
  EXPECT_EQ(P::GetObjectText("ints"), "");
  Record r;
  r.coins = 7;
  EXPECT_FALSE(P::GetObject("text", r));
  EXPECT_EQ(r.coins, 7);
}

}  // namespace
