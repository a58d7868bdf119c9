// The image cache against the loopback CDN: one download per address however many
// callers, the disk cache on the next run, retries every 15 s up to a bound, and
// cache files that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <filesystem>
#include <fstream>

#include "CoreFixture.h"
#include "tests/engine/NetTestFrames.h"
#include "tools/testsupport/LoopbackCdn.h"
#include "core/bundles/Assets.h"
#include "core/config/EventsDefine.h"
#include "core/image/AsyncImageDownload.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/assets/PngCodec.h"
#include "engine/net/HttpTransport.h"

namespace fs = std::filesystem;

namespace {

// The server hands out the files of the source tree from here. The icon path below is relative to
// this folder and is also the name under which hits are counted.
const fs::path kCdnRoot = fs::path(PIXOLET_SOURCE_DIR) / "content" / "cdn";
const std::string kIcon = "icon/cat0112.png";

class ImageCacheTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no test runs against a server that did not
    // start.
    ASSERT_TRUE(cdn.Start());
  }
  void TearDown() override {
    cdn.Stop();
    CoreTest::TearDown();
  }
  // Limited by frames and by wall time, so a transfer that never ends fails the test instead of
  // hanging it.
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 600, double maxWallSeconds = 60.0) {
    return nettest::PumpUntil(done, maxFrames, maxWallSeconds);
  }
  // Fake seconds; waits for transfers between frames for at most 20 s in all.
  static void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame. Plain truncation could lose a frame when the
    // division lands just under a whole number.
    const int frames = static_cast<int>(seconds / eng::Clock::kFakeStep + 0.5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < frames; ++i) {
      const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      // The fake clock runs far ahead of real transfers, so each frame first lets them finish. One
      // wait takes at most 3 s and no more than is left of the shared limit. Once that is used up,
      // the remaining frames still run, without waiting.
      if (left > 0.0) eng::HttpTransport::Get().WaitIdle(std::min(3.0, left));
      eng::Runtime::Get().RunFrame();
    }
  }
  std::string Url(const std::string& rel) const { return cdn.BaseUrl() + rel; }

  testsupport::LoopbackCdn cdn{kCdnRoot.string()};
};

TEST(ImageCacheHash, FileNamesAreTheUnsignedHashOfTheAddress) {
  // The hash runs over UTF-16 units, not UTF-8 bytes: the two-byte é counts as one unit and the
  // four-byte emoji as two. The empty address has a hash other than zero. The numbers are fixed
  // because they name files on disk, and a changed hash would no longer find files saved earlier.
  const std::pair<const char*, uint32_t> cases[] = {
      {"", 371857150u},   {"abc", 1099313834u}, {"ab", 1093630535u},
      {"a", 372029373u},  {"\xC3\xA9", 372029253u} /* é: one code unit */,
      {"\xF0\x9F\x98\x80", 1126268081u} /* a surrogate pair */,
  };
  for (const auto& [url, hash] : cases) EXPECT_EQ(AsyncImageDownload::AddressHash(url), hash) << url;
}

TEST_F(ImageCacheTest, TwoRequestsInOneFrameShareOneDownloadAndBothGetTheTexture) {
  const std::string url = Url(kIcon);
  auto& cache = AsyncImageDownload::Instance();
  std::shared_ptr<eng::Texture> first, second;
  cache.SetAsyncTexture(url, "", [&](auto t) { first = t; }, false);
  // Asked for before any frame has run, so it meets the first request while that one is still open
  // and joins it.
  cache.SetAsyncTexture(url, "", [&](auto t) { second = t; }, false);
  ASSERT_TRUE(PumpUntil([&] { return first && second; }));
  // Both callers hold the same texture object, not two copies decoded from one download.
  EXPECT_EQ(first, second);
  EXPECT_EQ(cdn.Hits(kIcon), 1);
  EXPECT_EQ(first->Filter(), eng::FilterMode::Point);
  EXPECT_EQ(first->Wrap(), eng::WrapMode::Clamp);
  EXPECT_EQ(cache.TryGetTexture2D(url), first);
  auto sprite = cache.TryGetSprite(url);
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->pivotX, 0.5f);
  // The sprite spans the whole texture and turns about its centre.
  EXPECT_FLOAT_EQ(sprite->rect.width, float(first->Width()));
}

TEST_F(ImageCacheTest, PlaceholderComesFirstThenTheRealTexture) {
  const std::string url = Url(kIcon);
  auto& cache = AsyncImageDownload::Instance();
  std::vector<std::shared_ptr<eng::Texture>> calls;
  auto handle = cache.SetAsyncTexture(url, "", [&](auto t) { calls.push_back(t); }, true);
  EXPECT_TRUE(handle.IsValid());
  // The placeholder is delivered inside the call, before any frame. The valid handle stands for
  // the wait for the real texture.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], cache.placeholder->texture);
  ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls[1], cache.TryGetTexture2D(url));
}

TEST_F(ImageCacheTest, NextRunIsServedFromDiskWithoutARequest) {
  const std::string url = Url(kIcon);
  std::shared_ptr<eng::Texture> got;
  AsyncImageDownload::Instance().SetAsyncTexture(url, "", [&](auto t) { got = t; }, false);
  ASSERT_TRUE(PumpUntil([&] { return got != nullptr; }));
  const fs::path file = dir_ / "ImageCache" / std::to_string(AsyncImageDownload::AddressHash(url));
  // The file may appear later than the callback. Restarting without this wait could leave the next
  // run with nothing to read.
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(file); }));

  Restart();
  // With the server stopped, the disk is the one place left for the image to come from.
  cdn.Stop();
  std::shared_ptr<eng::Texture> again;
  auto handle = AsyncImageDownload::Instance().SetAsyncTexture(url, "", [&](auto t) { again = t; }, false);
  // Nothing is left to wait for, so there is no running step to hand back.
  EXPECT_FALSE(handle.IsValid());
  ASSERT_TRUE(again);  // at once, from the file
  EXPECT_EQ(again->Width(), got->Width());
  EXPECT_EQ(again->Pixels(), got->Pixels());
  EXPECT_EQ(cdn.TotalHits(), 1);
}

TEST_F(ImageCacheTest, FailedDownloadRetriesEvery15SecondsAndGivesUpAfterItsBound) {
  cdn.SetFault(kIcon, testsupport::LoopbackCdn::Fault::NotFound);
  const std::string url = Url(kIcon);
  auto& cache = AsyncImageDownload::Instance();
  eng::LogCapture cap;
  bool called = false;
  auto handle = cache.SetAsyncTexture(url, "", [&](auto) { called = true; }, false);
  ASSERT_TRUE(PumpUntil([&] { return cap.Contains("DownloadImage error"); }));
  EXPECT_EQ(cdn.Hits(kIcon), 1);
  // For attempt 2, one hit has been counted. After 14.5 s there is still one, and within the next
  // 60 frames, about a second, the second arrives. The same window is checked up to the last try.
  for (int attempt = 2; attempt <= AsyncImageDownload::kMaxTries; ++attempt) {
    Seconds(AsyncImageDownload::kRetrySeconds - 0.5);
    EXPECT_EQ(cdn.Hits(kIcon), attempt - 1) << "retried before 15 s";
    EXPECT_TRUE(cache.IsDownloading(url));
    ASSERT_TRUE(PumpUntil([&] { return cdn.Hits(kIcon) == attempt; }, 60)) << "no retry " << attempt;
  }
  ASSERT_TRUE(PumpUntil([&] { return cap.Contains("DownloadImage gave up after 8 tries"); }));
  EXPECT_FALSE(cache.IsDownloading(url));
  // Gives the waiting step time to notice that the download has ended.
  Seconds(1);
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(handle)) << "the waiter must end with the downloads";
  Seconds(AsyncImageDownload::kRetrySeconds + 1);
  // More than a whole retry period has passed since the last try, so a further one would have been
  // counted by now.
  EXPECT_EQ(cdn.Hits(kIcon), AsyncImageDownload::kMaxTries);
  // Giving up does not call back with a null texture: the callback is not called at all.
  EXPECT_FALSE(called);

  // A later request starts afresh and succeeds once the address answers.
  cdn.ClearFaults();
  std::shared_ptr<eng::Texture> got;
  cache.SetAsyncTexture(url, "", [&](auto t) { got = t; }, false);
  ASSERT_TRUE(PumpUntil([&] { return got != nullptr; }));
  // The failure is not remembered against the address. One more hit on top of the used-up tries is
  // enough.
  EXPECT_EQ(cdn.Hits(kIcon), AsyncImageDownload::kMaxTries + 1);
}

TEST_F(ImageCacheTest, UnusableCacheFilesAreDeletedAndFetchedAgain) {
  const std::pair<const char*, std::string> cases[] = {{"empty", ""}, {"garbage", "definitely not png"}};
  int expectedHits = 0;
  for (const auto& [what, content] : cases) {
    SCOPED_TRACE(what);
    // Starts each case with an empty memory cache, as a new run would, before the bad file is put
    // in place.
    Restart();
    // The query changes the address and so the hash, but the server counts both cases under the
    // same path. The expected hits therefore add up to 1 and then 2.
    const std::string url = Url(kIcon) + "?" + what;  // its own cache file
    const fs::path file = dir_ / "ImageCache" / std::to_string(AsyncImageDownload::AddressHash(url));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    std::shared_ptr<eng::Texture> got;
    int calls = 0;
    AsyncImageDownload::Instance().SetAsyncTexture(url, "", [&](auto t) { got = t; ++calls; }, false);
    EXPECT_EQ(calls, 0) << "an unusable file delivers nothing";
    ASSERT_TRUE(PumpUntil([&] { return got != nullptr; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cdn.Hits(kIcon), ++expectedHits);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(file) && fs::file_size(file) > 0; }));
    std::vector<uint8_t> bytes(fs::file_size(file));
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    // The size alone proves little, since the garbage file is not empty either. The signature
    // shows that the downloaded image has replaced it.
    EXPECT_TRUE(eng::PngCodec::LooksLikePng(bytes.data(), bytes.size()));
  }
}

TEST_F(ImageCacheTest, PreloadAnnouncesOnceAndNotForAnAddressInMemory) {
  const std::string url = Url(kIcon);
  std::vector<std::string> announced;
  eng::MessageBus::Get().Subscribe<std::string>(EventsDefine::FinishPreloadImage,
                                                [&](std::string u) { announced.push_back(u); }, this);
  auto& cache = AsyncImageDownload::Instance();
  cache.PreloadTexture(url, "");
  ASSERT_TRUE(PumpUntil([&] { return !announced.empty(); }));
  EXPECT_EQ(announced, std::vector<std::string>{url});
  cache.PreloadTexture(url, "");
  // A few frames in which a second announcement would have arrived.
  Seconds(0.1);
  EXPECT_EQ(announced.size(), 1u);
  // The handler refers to a local vector and must be gone before the test returns.
  eng::MessageBus::Get().UnsubscribeOwner(this);
}

TEST_F(ImageCacheTest, SavedImageReadsBackUnderItsKey) {
  auto texture = eng::Texture::Create(3, 2);
  // The far corner of a 3 by 2 image. A picture read back upside down, mirrored or with its sides
  // swapped would not have this colour there.
  texture->SetPixel(2, 1, {10, 20, 30, 255});
  auto& cache = AsyncImageDownload::Instance();
  ASSERT_TRUE(cache.SaveLocalImage("2024_3_7", *texture));
  std::shared_ptr<eng::Texture> read;
  EXPECT_TRUE(cache.ReadLocalImage("2024_3_7", [&](auto t) { read = t; }));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetPixel(2, 1), (eng::Color32{10, 20, 30, 255}));
  eng::LogCapture cap;
  // An unknown key returns false and leaves a log line, and the callback fails the test if it is
  // called.
  EXPECT_FALSE(cache.ReadLocalImage("no such key", [&](auto) { FAIL(); }));
  EXPECT_TRUE(cap.Contains("ReadLocalImage"));
  EXPECT_EQ(cdn.TotalHits(), 0);
}

// With the built main pack, a bundled copy is used before any disk or network.
TEST_F(ImageCacheTest, BundledCopyIsServedWithoutARequest) {
  const fs::path content = fs::path(PIXOLET_BINARY_DIR) / "app" / "content";
  if (!fs::exists(content / "bundles")) GTEST_SKIP() << "pack not built";
  // The old asset state is dropped first, then the folders are set, and then the resources are
  // initialised from them.
  Assets::Reset();
  Env::SetFolders(content.string(), content.string());
  ResourcesManager::Initalize();
  std::shared_ptr<eng::Texture> got;
  AsyncImageDownload::Instance().SetAsyncTexture(Url("img/cat0112.png"), "Main/Texture/AssetIcon/cat0112.png",
                                                 [&](auto t) { got = t; }, true);
  // No frame has run since the request, so the bundled copy was delivered inside the call.
  ASSERT_TRUE(got);
  EXPECT_GE(got->Width(), 16);
  EXPECT_EQ(got->Filter(), eng::FilterMode::Point);
  EXPECT_EQ(cdn.TotalHits(), 0);
  // Keeps later tests from reading the built pack.
  Assets::Reset();
}

}  // namespace
