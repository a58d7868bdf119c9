// The picture-check tool against a picture server on 127.0.0.1: which pictures
// a connect fetches again, what a bad list or a bad picture leaves untouched,
// the offline load, and the groups and red marks of the picture shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/debug/GameAssetsCheck.h"
#include "app/debug/PictureCheckScreen.h"
#include "core/settings/LocalSetting.h"
#include "core/util/Digest.h"
#include "engine/assets/PngCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiText.h"
#include "tests/core/CoreFixture.h"
#include "tools/testsupport/LoopbackCdn.h"
#include "tools/testsupport/UiTestHarness.h"

namespace {

namespace fs = std::filesystem;
using Fault = testsupport::LoopbackCdn::Fault;

struct Pixel {
  int x, y;  // y counts from the file's top row
  eng::Color32 colour;
};

// A PNG of one colour with a few other pixels.
std::string Png(int width, int height, eng::Color32 fill, const std::vector<Pixel>& others = {}) {
  eng::RgbaImage image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel, in the order red, green, blue, alpha. The cast comes first so that the
  // product is computed in size_t rather than int.
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = fill.r, image.rgba[i + 1] = fill.g, image.rgba[i + 2] = fill.b, image.rgba[i + 3] = fill.a;
  }
  for (const Pixel& p : others) {
    // Byte offset of the pixel: in a picture 10 wide, x 2 in row 0 gives (0 * 10 + 2) * 4 = 8.
    // There is no bounds check, so callers must stay inside the picture.
    const size_t i = (static_cast<size_t>(p.y) * width + p.x) * 4;
    image.rgba[i] = p.colour.r, image.rgba[i + 1] = p.colour.g, image.rgba[i + 2] = p.colour.b,
    image.rgba[i + 3] = p.colour.a;
  }
  std::vector<uint8_t> bytes;
  // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(eng::PngCodec::Encode(image, bytes));
  return std::string(bytes.begin(), bytes.end());
}

constexpr eng::Color32 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kBlue{30, 60, 200, 255};

// A test puts pictures on the server with Serve, publishes them with WriteList, then opens a
// screen and connects. The fixture's name hides the tool's own PictureCheck inside the tests,
// which is why they write ::PictureCheck to reach the stored-list key.
class PictureCheck : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    harness_ = std::make_unique<testsupport::UiTestHarness>();
    served_ = dir_ / "server";
    // Creates the server folder and its Picture folder in one go; the file streams used later do
    // not create folders.
    fs::create_directories(served_ / "Picture");
    cdn_ = std::make_unique<testsupport::LoopbackCdn>(served_.string(), "/");
    ASSERT_TRUE(cdn_->Start());
  }
  void TearDown() override {
    // Requests are aborted before their server stops, and the transport is drained before the
    // screen goes. The harness is released by hand because members are otherwise destroyed only
    // after the base TearDown has run.
    eng::HttpClient::AbortAll();
    cdn_->Stop();
    eng::HttpTransport::Get().WaitIdle(5);
    harness_.reset();
    CoreTest::TearDown();
  }

  // The picture on the server and its entry, in the order given.
  void Serve(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the whole picture is on disk
    // before a request can ask for it.
    std::ofstream(served_ / "Picture" / (name + ".png"), std::ios::binary) << bytes;
    // The entry starts with the true digest; a test that wants a mismatch overwrites it
    // afterwards.
    list_[name] = Digest::Md5Hex(bytes);
  }
  // Array order follows names, not the map's sorted order. Each name should have been served
  // first: list_[] would otherwise add an entry with an empty md5.
  void WriteList(const std::vector<std::string>& names) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < names.size(); ++i) {
      out << (i ? "," : "") << R"({"name":")" << names[i] << R"(","md5":")" << list_[names[i]] << R"("})";
    }
    out << "]";
    WriteListText(out.str());
  }
  void WriteListText(const std::string& text) { std::ofstream(served_ / "data.json", std::ios::binary) << text; }

  // A fresh screen, as a new run of the tool opens it.
  GameAssetsCheck* Open(const std::string& port = "") {
    // The old root goes at once, so that the button paths used by Tap can only find the new
    // screen.
    if (eng::SceneObject* old = eng::World::Get().Find(PictureCheckScreen::kRootName)) eng::DestroyImmediate(old);
    GameAssetsCheck* tool = PictureCheckScreen::Build("127.0.0.1", port.empty() ? std::to_string(cdn_->Port()) : port);
    harness_->Frames(1);
    return tool;
  }
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      // Waits for the network first, so the frame limit is not used up while a reply is still on
      // its way. The condition is tested before each frame and once more after the last.
      eng::HttpTransport::Get().WaitIdle(3.0);
      eng::Runtime::Get().RunFrame();
    }
    return done();
  }
  // Presses the connect button and waits for the connect to end.
  void Connect(GameAssetsCheck* tool) {
    // Goes through the real button instead of calling OnLand. A failed ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(harness_->Tap("GameAssetsCheck/LandGroup/Land")) << harness_->LastError();
    // PumpUntil tests before it runs a frame, so the tap must already have set isLanding, or the
    // wait would end at once.
    ASSERT_TRUE(PumpUntil([tool] { return !tool->isLanding; }));
  }
  // A missing label becomes readable text in the failure message instead of a null dereference.
  static std::string Text(const eng::Ref<eng::UiText>& label) { return label ? label->Text() : "<no label>"; }
  // Counts since the server started, so expected numbers add up over several connects in a test.
  int Hits(const std::string& name) const { return cdn_->Hits("Picture/" + name + ".png"); }
  // The name is appended directly, so LocalFolder() has to end with a separator.
  static bool Local(const std::string& name) { return fs::exists(GameAssetsCheck::LocalFolder() + name + ".png"); }

  std::unique_ptr<testsupport::UiTestHarness> harness_;
  std::unique_ptr<testsupport::LoopbackCdn> cdn_;
  fs::path served_;
  std::map<std::string, std::string> list_;
};

TEST_F(PictureCheck, AConnectFetchesOnlyThePicturesWhoseEntryChanged) {
  Serve("a", Png(10, 10, kWhite));
  Serve("b", Png(30, 30, kBlue));
  Serve("c", Png(50, 50, kBlack));
  WriteList({"a", "b", "c"});
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* label;
    std::map<std::string, int> hits;
  };
  // The steps build on each other and must stay in this order: each starts from the list and files
  // the one before it left, and the hits are running totals.
  const std::vector<Step> steps = {
      {"none stored: all", [] {}, "准备更新本地数据", {{"a", 1}, {"b", 1}, {"c", 1}}},
      {"none changed: none", [] {}, "数据已为最新", {{"a", 1}, {"b", 1}, {"c", 1}}},
      {"one md5 changed: that one",
       [this] {
         // Same name, new bytes, so only b's md5 changes and only its hits rise, from 1 to 2.
         Serve("b", Png(30, 30, kWhite));
         WriteList({"a", "b", "c"});
       },
       "准备更新本地数据",
       {{"a", 1}, {"b", 2}, {"c", 1}}},
      {"another length: all",
       [this] {
         // The entries for a, b and c are unchanged, but a list of 4 against a stored 3 fetches
         // everything: b goes from 2 to 3 and the new d gets its first hit.
         Serve("d", Png(20, 20, kBlue));
         WriteList({"a", "b", "c", "d"});
       },
       "准备更新本地数据",
       {{"a", 2}, {"b", 3}, {"c", 2}, {"d", 1}}},
  };
  for (const Step& s : steps) {
    s.change();
    // A new screen for each step, so the comparison rests on the stored list and not on fields
    // left from the last connect.
    GameAssetsCheck* tool = Open();
    Connect(tool);
    EXPECT_EQ(Text(tool->LandText), s.label) << s.what;
    for (const auto& [name, hits] : s.hits) {
      EXPECT_EQ(Hits(name), hits) << s.what << ": " << name;
      EXPECT_TRUE(Local(name)) << s.what << ": " << name;
    }
    // Pictures that were not fetched are shown too: after the second step there are still three
    // images though no hit was added.
    EXPECT_EQ(tool->Images.size(), s.hits.size()) << s.what;
    EXPECT_TRUE(tool->MainShown()) << s.what;
    EXPECT_EQ(tool->PicIndex, 0) << s.what;
  }
  // The local copy of b is the new one.
  std::ifstream local(GameAssetsCheck::LocalFolder() + "b.png", std::ios::binary);
  EXPECT_EQ(Digest::Md5Hex(std::string(std::istreambuf_iterator<char>(local), {})), list_["b"]);
}

TEST_F(PictureCheck, AListWithAnUnsafeEntryIsNoListAndTouchesNothing) {
  Serve("a", Png(10, 10, kWhite));
  WriteList({"a"});
  // One good connect first, so there is a stored list and a local picture that a bad reply could
  // damage.
  Connect(Open());
  const std::string stored = LocalSetting::GetString(::PictureCheck::kStoredListKey);
  ASSERT_TRUE(Local("a"));
  const std::string md5 = list_["a"];
  // In turn: a name leading to a parent folder, a name with a slash, an empty name, an md5 of the
  // right length in capitals, no md5 at all, an object instead of an array, and text that is not
  // JSON.
  for (const std::string& reply : std::vector<std::string>{
           R"([{"name":"../x","md5":")" + md5 + R"("}])",
           R"([{"name":"a/b","md5":")" + md5 + R"("}])",
           R"([{"name":"","md5":")" + md5 + R"("}])",
           R"([{"name":"a","md5":")" + std::string(32, 'A') + R"("}])",
           R"([{"name":"a"}])",
           std::string(R"({"name":"a"})"),
           std::string("not json"),
       }) {
    WriteListText(reply);
    GameAssetsCheck* tool = Open();
    Connect(tool);
    EXPECT_EQ(Text(tool->LandText), "数据格式错误") << reply;
    EXPECT_FALSE(tool->MainShown()) << reply;
    EXPECT_EQ(LocalSetting::GetString(::PictureCheck::kStoredListKey), stored) << reply;
    EXPECT_EQ(Hits("a"), 1) << reply;
    EXPECT_TRUE(Local("a")) << reply;
    EXPECT_FALSE(fs::exists(dir_ / "x.png")) << reply;
    // Exactly one file, a.png, so no partial or stray file was left either.
    EXPECT_EQ(std::distance(fs::directory_iterator(GameAssetsCheck::LocalFolder()), fs::directory_iterator()), 1)
        << reply;
  }
}

TEST_F(PictureCheck, APictureThatIsNotTheListedOneIsNeverWritten) {
  struct Case {
    const char* what;
    std::string served;
    std::string listedMd5;  // empty: the served bytes' own
    const char* loading;
  };
  const std::string good = Png(10, 10, kWhite);
  // The first md5 is well formed, so the list is accepted and the picture fails on its digest. In
  // the second case the digest matches, and only the decoding can refuse the bytes.
  for (const Case& c : {Case{"md5 differs", good, std::string(32, '0'), "更新失败md5 mismatch"},
                        Case{"not a picture", std::string("not a png at all"), "", "写入错误"}}) {
    Serve("p", c.served);
    // Has to come after Serve, which writes the true digest, and before WriteList, which publishes
    // it.
    if (!c.listedMd5.empty()) list_["p"] = c.listedMd5;
    WriteList({"p"});
    // Without a stored list each case starts as a first connect, whatever the previous one stored.
    LocalSetting::Remove(::PictureCheck::kStoredListKey);
    GameAssetsCheck* tool = Open();
    Connect(tool);
    EXPECT_EQ(Text(tool->LoadingText), c.loading) << c.what;
    EXPECT_FALSE(Local("p")) << c.what;
    EXPECT_TRUE(tool->Images.empty()) << c.what;
    // -1 stands for no picture shown; the main page opens all the same.
    EXPECT_EQ(tool->PicIndex, -1) << c.what;
    EXPECT_TRUE(tool->MainShown()) << c.what;
  }
}

TEST_F(PictureCheck, AConnectThatFailsSaysSoAndCanBeRetried) {
  Serve("a", Png(10, 10, kWhite));
  WriteList({"a"});
  cdn_->SetFault("data.json", Fault::ServerError, 1);
  GameAssetsCheck* tool = Open();
  // Called directly, with no frame between the two calls, so the second arrives while the first is
  // still running. The single hit on data.json below shows that it sent nothing.
  tool->OnLand();
  tool->OnLand();  // ignored while the first runs
  ASSERT_TRUE(PumpUntil([tool] { return !tool->isLanding; }));
  EXPECT_EQ(Text(tool->LandText), "网络错误，请重试500");
  EXPECT_EQ(cdn_->Hits("data.json"), 1);
  // The fault was set for one request, so the same screen can connect now without being rebuilt.
  Connect(tool);
  EXPECT_EQ(Text(tool->LandText), "准备更新本地数据");
  EXPECT_EQ(tool->Images.size(), 1u);

  // Nobody listening: a network error.
  const int port = cdn_->Port();
  // The port is read before the stop, so the new screen asks an address where nothing answers.
  // With no reply there is no status, and the label lacks the 500 seen above. TearDown stops the
  // server a second time.
  cdn_->Stop();
  GameAssetsCheck* again = Open(std::to_string(port));
  Connect(again);
  EXPECT_EQ(Text(again->LandText), "网络错误，请重试");
  EXPECT_FALSE(again->MainShown());
}

TEST_F(PictureCheck, OfflineTheStoredListLoadsTheLocalFilesAndDropsADamagedOne) {
  GameAssetsCheck* none = Open();
  // With no stored list this ends inside the call, so the label and isLanding are checked without
  // running a frame.
  none->OnOfflineLand();
  EXPECT_EQ(Text(none->LandText), "没有本地文件,请更新");
  EXPECT_FALSE(none->isLanding);

  Serve("a", Png(10, 10, kWhite));
  Serve("b", Png(10, 10, kBlue));
  WriteList({"a", "b"});
  Connect(Open());
  // Opening the stream truncates the file, so the good copy of b is replaced whole while its
  // stored entry stays.
  std::ofstream(GameAssetsCheck::LocalFolder() + "b.png", std::ios::binary) << "damaged";
  GameAssetsCheck* tool = Open();
  tool->OnOfflineLand();
  EXPECT_EQ(Text(tool->LandText), "正在加载本地文件");
  ASSERT_TRUE(PumpUntil([tool] { return !tool->isLanding; }));
  EXPECT_EQ(Text(tool->LoadingText), "写入错误，请重新更新");
  EXPECT_EQ(tool->Images.size(), 1u);
  // The damaged file is removed from disk, while a is loaded without another request to the
  // server.
  EXPECT_FALSE(Local("b"));
  EXPECT_EQ(Hits("a"), 1);
}

TEST_F(PictureCheck, ThePictureShownIsCutIntoGroupsWithItsSmallRegionsInRed) {
  // 10 wide: one group; a lone black pixel in the file's top row, x 2.
  Serve("ten", Png(10, 10, kWhite, {{2, 0, kBlack}}));
  Serve("thirty", Png(30, 30, kWhite));
  Serve("twenty", Png(20, 20, kWhite));
  WriteList({"ten", "thirty", "twenty"});
  GameAssetsCheck* tool = Open();
  Connect(tool);
  ASSERT_EQ(tool->Images.size(), 3u);

  ASSERT_EQ(tool->groups.size(), 1u);
  // The lone black pixel and the white area around it.
  EXPECT_EQ(tool->ShownRegions(), 2);
  ASSERT_TRUE(tool->texture);
  ASSERT_EQ(tool->NewImage->GetTexture(), tool->texture);
  // Textures keep row 0 at the bottom: the file's top row is row 9.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // File row 0 becomes texture row 10 - 1 - 0 = 9. Only the lone pixel is red; the other 99
      // are fully transparent.
      const eng::Color32 expected = (x == 2 && y == 9) ? eng::Color32{255, 0, 0, 255} : eng::Color32{0, 0, 0, 0};
      EXPECT_EQ(tool->texture->GetPixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(tool->RawImage->GetTexture()->GetPixel(2, 9), kBlack);

  tool->OnPreviewPicture();  // before the first: stays
  EXPECT_EQ(tool->PicIndex, 0);
  ASSERT_TRUE(harness_->Tap("GameAssetsCheck/MainGroup/Buttons/NextPicture")) << harness_->LastError();
  EXPECT_EQ(tool->PicIndex, 1);
  // A picture 30 wide gives four groups, and a new picture starts again at the first.
  EXPECT_EQ(tool->groups.size(), 4u);
  EXPECT_EQ(tool->GroupIndex, 0);
  // Five steps from 0 over four groups go 1, 2, 3, 3, 3.
  for (int i = 0; i < 5; ++i) tool->OnNextGroup();
  EXPECT_EQ(tool->GroupIndex, 3);  // clamped at the last
  tool->OnPreviewGroup();
  EXPECT_EQ(tool->GroupIndex, 2);

  tool->OnNextPicture();
  EXPECT_EQ(tool->PicIndex, 2);
  // Width 20 gives no groups, and the overlay of the previous picture must be taken away, not left
  // on screen.
  EXPECT_TRUE(tool->groups.empty());
  EXPECT_FALSE(tool->NewImage->GetTexture()) << "a picture of width 20 shows no overlay";
  // Already at the last of three pictures, so the index stays at 2 instead of wrapping round.
  tool->OnNextPicture();
  EXPECT_EQ(tool->PicIndex, 2);
}

}  // namespace
