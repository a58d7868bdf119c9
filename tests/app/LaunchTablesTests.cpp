// The launcher's tables: the design resolution for each screen shape, and the
// copy of built-in packs into the store at start-up (which packs, when again,
// and that a copy that failed leaves no store entry behind).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/launch/BuiltInPackCopy.h"
#include "app/launch/DesignResolution.h"
#include "core/singleton/CoroMgr.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(DesignResolutionTest, TheScreensShapePicksTheResolutionAndTheClass) {
  struct Case {
    int width, height;
    float designWidth, designHeight;
    bool tall, tablet;
  };
  const Case cases[] = {
      {1080, 2400, 1125, 2436, true, false},   // 2.22
      {1536, 2048, 2304, 3072, false, true},   // 1.33
      {1080, 1920, 1242, 2208, false, false},  // 1.78
      {1000, 2000, 1242, 2208, false, false},  // exactly 2.0
      {2000, 2800, 2304, 3072, false, true},   // 1.4 as a float is just below the double 1.4
      {1242, 2208, 1242, 2208, false, false},
      {0, 1920, 1242, 2208, false, false},  // no shape: the ordinary phone, logged
      {1080, 0, 1242, 2208, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const DesignResolution d = DesignResolution::ForScreen(c.width, c.height);
    EXPECT_EQ(d.size.x, c.designWidth);
    EXPECT_EQ(d.size.y, c.designHeight);
    EXPECT_EQ(d.tallPhone, c.tall);
    EXPECT_EQ(d.tablet, c.tablet);
  }
}

class PackCopyTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  // The built-in version document, one entry per pack.
  void BuiltIn(const std::vector<std::tuple<std::string, std::string, bool>>& packs) {
    std::string doc = "{\"assetGameVersions\":[";
    for (size_t i = 0; i < packs.size(); ++i) {
      const auto& [name, version, split] = packs[i];
      doc += std::string(i ? "," : "") + "{\"gameName\":\"" + name + "\",\"version\":\"" + version +
             "\",\"isSplit\":" + (split ? "true" : "false") + "}";
    }
    Write(Content() / "assetVersion.txt", doc + "]}");
  }
  // One start's copy step, to its end.
  void Start() {
    ForgetRun();
    bool done = false;
    CoroMgr::Instance().StartCoro([](bool* flag) -> eng::Step {
      co_await BuiltInPackCopy::Run();
      *flag = true;
    }(&done));
    ASSERT_TRUE(PumpUntil([&done] { return done; }, 120));
    AssetConfigHandle::ReadLocalVersion();
  }
  static std::string StoreVersion(const std::string& pack) {
    const AssetGameVersion* entry = AssetConfigHandle::GetLocalVersionInfo(pack);
    return entry ? entry->version : "";
  }
};

TEST_F(PackCopyTest, OnlyWholeSinglePacksOtherThanTheMainOneAreCopiedAndOnlyWhenNeeded) {
  BuiltIn({{"mainshell", "1.0.0", false}, {"split", "1.0.0", true}, {"birds", "1.0.0", false}});
  for (const char* pack : {"mainshell", "split", "birds"}) Write(Content() / (std::string(pack) + ".bundle"), pack);

  Start();  // first start: birds only
  EXPECT_EQ(Read(Store() / "birds.bundle"), "birds");
  EXPECT_FALSE(fs::exists(Store() / "mainshell.bundle"));
  EXPECT_FALSE(fs::exists(Store() / "split.bundle"));
  EXPECT_EQ(StoreVersion("birds"), "1.0.0");
  EXPECT_EQ(StoreVersion("mainshell"), "");
  const ino_t first = Inode(Store() / "birds.bundle");

  Start();  // same version, file there: nothing
  EXPECT_EQ(Inode(Store() / "birds.bundle"), first);

  fs::remove(Store() / "birds.bundle");
  Start();  // the file is gone: copied again
  EXPECT_EQ(Read(Store() / "birds.bundle"), "birds");

  BuiltIn({{"birds", "1.1.0", false}});
  Write(Content() / "birds.bundle", "birds 1.1");
  Start();  // a newer built-in copy replaces the store's
  EXPECT_EQ(Read(Store() / "birds.bundle"), "birds 1.1");
  EXPECT_EQ(StoreVersion("birds"), "1.1.0");
}

TEST_F(PackCopyTest, ACopyThatFailedLeavesNoEntrySoTheNextStartTriesAgain) {
  BuiltIn({{"owl", "1.0.0", false}});  // listed, but its bundle is not shipped
  for (int start = 0; start < 2; ++start) {
    eng::LogCapture log;
    Start();
    EXPECT_FALSE(fs::exists(Store() / "owl.bundle"));
    EXPECT_EQ(StoreVersion("owl"), "");
    EXPECT_TRUE(log.Contains("owl not copied whole")) << log.Text();
  }
}

TEST_F(PackCopyTest, AnUnreadableVersionDocumentCopiesNothing) {
  Write(Content() / "assetVersion.txt", "{\"assetGameVersions\":[{\"gameName\":");
  Write(Content() / "birds.bundle", "birds");
  Start();
  EXPECT_FALSE(fs::exists(Store() / "birds.bundle"));
}

}  // namespace
