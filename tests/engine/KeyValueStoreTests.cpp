#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

TEST_F(KeyValueStoreTest, AnotherProcessReadingDuringSavesSeesOnlyWholeSaves) {
  constexpr size_t kKeys = 100;
  constexpr int kGenerations = 25;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (size_t i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), 0);
    ASSERT_TRUE(store.Save());
  }
  pid_t reader = ::fork();
  if (reader == 0) {
    // Exit 0: every snapshot was one whole generation and the last one was seen.
    for (int attempt = 0; attempt < 200000; ++attempt) {
      eng::KeyValueStore view;
      if (!view.Open(file)) continue;  // busy: try again
      int generation = view.GetInt("k0", -1);
      for (size_t i = 1; i < kKeys; ++i) {
        if (view.GetInt("k" + std::to_string(i), -1) != generation) ::_exit(1);
      }
      if (generation == kGenerations) ::_exit(0);
    }
    ::_exit(2);
  }
  eng::KeyValueStore writer;
  ASSERT_TRUE(writer.Open(file));
  for (int g = 1; g <= kGenerations; ++g) {
    for (size_t i = 0; i < kKeys; ++i) writer.SetInt("k" + std::to_string(i), g);
    ASSERT_TRUE(writer.Save());
  }
  int status = 0;
  ::waitpid(reader, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a half-written save was visible; 2: the last save never showed";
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
