/*
 * Builds a three-entry bundle in memory and checks that it opens and loads, that damage is
 * refused, and what unloading leaves behind. The bytes from SampleBundle start with eight lead
 * bytes, so each open passes 8 as the offset at which the container begins. LoadAsset returns a
 * handle, and As<T> on it gives the payload, or nothing when the type does not fit. Asynchronous
 * opens and loads finish only when MainThread::Drain runs, so those tests look at the state on
 * both sides of a drain. The last test follows bundle dependencies through a manifest that
 * contains a cycle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/JsonRecord.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/MainThread.h"

namespace fs = std::filesystem;
using eng::AssetBundle;
using eng::AssetKind;

namespace {

std::vector<uint8_t> SmallPng() {
  // Two by two pixels of four bytes each make the 16 bytes.
  eng::RgbaImage img{2, 2, std::vector<uint8_t>(16, 200)};
  std::vector<uint8_t> out;
  eng::PngCodec::Encode(img, out);
  return out;
}

std::vector<uint8_t> SampleBundle() {
  eng::BundleWriter w;
  w.Add("hello.txt", AssetKind::Text, std::string("hi there"));
  w.Add("Thing.prefab", AssetKind::Template, std::string(R"({"name":"Thing"})"));
  w.Add("dot.png", AssetKind::Texture, SmallPng());
  return w.Build();
}

// The process id keeps two test runs from sharing the folder; the caller removes it.
fs::path TempDir() {
  auto dir = fs::temp_directory_path() / ("pixolet-bundle-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // The stream closes when this returns, so the whole file is on hand for the open that follows.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(AssetBundle, OpensAtOffsetAndLoadsEachKind) {
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(SampleBundle(), 8, "sample.bundle", &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Entries().size(), 3u);
  auto text = bundle->LoadAsset("hello.txt", AssetKind::Text);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->As<eng::TextAsset>()->text, "hi there");
  auto tmpl = bundle->LoadAsset("Thing.prefab", AssetKind::Template);
  ASSERT_TRUE(tmpl && tmpl->As<eng::JsonRecord>());
  EXPECT_EQ(tmpl->As<eng::JsonRecord>()->value["name"], "Thing");
  auto tex = bundle->LoadAsset("dot.png");
  ASSERT_TRUE(tex && tex->As<eng::Texture>());
  EXPECT_EQ(tex->As<eng::Texture>()->Width(), 2);
  // Asking for another kind or type gives nothing, never a bad cast.
  EXPECT_FALSE(bundle->LoadAsset("hello.txt", AssetKind::Texture, &error));
  EXPECT_FALSE(text->As<eng::Texture>());
  // The same object while it is held.
  EXPECT_EQ(bundle->LoadAsset("hello.txt").get(), text.get());
}

TEST(AssetBundle, RefusesShortTruncatedOrDamagedFiles) {
  const auto good = SampleBundle();
  // Keeps the first n bytes, so n must not exceed the size of the good bundle.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  // XOR with one set bit always changes the byte, so no case can by chance equal the good bundle.
  auto flip = [&](size_t at) {
    auto b = good;
    b[at] ^= 0x40;
    return b;
  };
  // One extra byte is refused as well: the length has to match exactly, not just suffice.
  auto longer = good;
  longer.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"shorter than the offset", cut(5)},
      {"lead bytes only", cut(8)},
      {"header cut", cut(30)},
      {"index cut", cut(60)},
      {"last byte missing", cut(good.size() - 1)},
      {"trailing byte", longer},
      {"bad signature", flip(8)},
      {"damaged header count", flip(8 + 12)},
      {"damaged index", flip(8 + 40 + 3)},
      {"damaged data", flip(good.size() - 2)},
  };
  // Positions count from the start of the lead bytes: 8 + 12 = 20 falls in the header, and 8 + 40
  // + 3 = 51 in the index. Each refusal must also give a reason.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, 8, "x", &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The 8 lead bytes are never read.
  auto lead = good;
  for (int i = 0; i < 8; ++i) lead[i] = 0xEE;
  EXPECT_TRUE(AssetBundle::LoadFromMemory(lead, 8, "x"));
}

TEST(AssetBundle, EverySingleByteDamageAfterTheLeadIsRefused) {
  const auto good = SampleBundle();
  // Starts at 8 because the lead bytes are not checked. Flipping the lowest bit of each later byte
  // in turn shows that no byte, whatever its role, can change unnoticed.
  for (size_t at = 8; at < good.size(); ++at) {
    auto b = good;
    b[at] ^= 0x01;
    ASSERT_FALSE(AssetBundle::LoadFromMemory(b, 8, "x")) << "byte " << at;
  }
}

TEST(AssetBundle, AsyncOpenAndLoadAdvanceOnLaterFrames) {
  const auto dir = TempDir();
  const auto path = dir / "async.bundle";
  WriteBytes(path, SampleBundle());
  // A missing file gives no operation at all, while a file that exists but is damaged gives one
  // that finishes with an error, as bad.bundle does below. Callers have to check for both.
  EXPECT_FALSE(AssetBundle::LoadFromFileAsync((dir / "missing.bundle").string(), 8));
  auto open = AssetBundle::LoadFromFileAsync(path.string(), 8);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->IsDone());
  EXPECT_LT(open->Progress(), 1.0f);
  eng::MainThread::Drain();
  ASSERT_TRUE(open->IsDone());
  EXPECT_FLOAT_EQ(open->Progress(), 1.0f);
  ASSERT_TRUE(open->Bundle()) << open->Error();
  EXPECT_EQ(open->Bundle()->Name(), "async.bundle");

  auto load = open->Bundle()->LoadAssetAsync("hello.txt", AssetKind::Text);
  EXPECT_FALSE(load->IsDone());
  eng::MainThread::Drain();
  ASSERT_TRUE(load->IsDone());
  ASSERT_TRUE(load->Asset());
  EXPECT_EQ(load->Asset()->As<eng::TextAsset>()->text, "hi there");

  // Twenty bytes leave twelve after the lead, none of them part of a real bundle.
  WriteBytes(dir / "bad.bundle", std::vector<uint8_t>(20, 7));
  auto bad = AssetBundle::LoadFromFileAsync((dir / "bad.bundle").string(), 8);
  ASSERT_TRUE(bad);
  eng::MainThread::Drain();
  EXPECT_TRUE(bad->IsDone());
  EXPECT_FALSE(bad->Bundle());
  EXPECT_FALSE(bad->Error().empty());
  fs::remove_all(dir);
}

TEST(AssetBundle, UnloadWithObjectsEmptiesTheirHandles) {
  // Counted relative to this value, since the count covers the whole process and not just this
  // test's bundles.
  const size_t before = AssetBundle::OpenCount();
  auto bundle = AssetBundle::LoadFromMemory(SampleBundle(), 8, "s");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(AssetBundle::OpenCount(), before + 1);
  auto text = bundle->LoadAsset("hello.txt");
  auto payload = text->As<eng::TextAsset>();
  auto keep = bundle->LoadAsset("dot.png");
  // Closes the bundle: it leaves the open count and loads nothing more, but objects already handed
  // out keep their payloads.
  bundle->Unload(false);
  EXPECT_TRUE(bundle->IsUnloaded());
  EXPECT_EQ(AssetBundle::OpenCount(), before);
  EXPECT_TRUE(keep->As<eng::Texture>());  // kept: unloaded without its objects
  EXPECT_FALSE(bundle->LoadAsset("hello.txt"));

  auto again = AssetBundle::LoadFromMemory(SampleBundle(), 8, "s");
  auto object = again->LoadAsset("hello.txt");
  // With true the handle itself still exists and may be called, but its payload is gone, so As
  // gives nothing.
  again->Unload(true);
  EXPECT_FALSE(object->As<eng::TextAsset>());
  EXPECT_EQ(payload->text, "hi there");  // a payload already taken stays valid
}

TEST(BundleManifest, DependenciesDirectAndAll) {
  eng::BundleManifest m;
  m.Add("a", {"b"});
  m.Add("b", {"c", "a"});
  m.Add("c", {});
  auto parsed = eng::BundleManifest::Parse(m.ToJson());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->GetAllAssetBundles(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parsed->GetDirectDependencies("a"), (std::vector<std::string>{"b"}));
  // The walk goes from a to b, then to b's own c and a. The starting bundle is left out of its own
  // list, and the cycle does not make the walk endless.
  EXPECT_EQ(parsed->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));  // cycle back to a ignored
  EXPECT_TRUE(parsed->GetAllDependencies("zzz").empty());
  std::string error;
  EXPECT_FALSE(eng::BundleManifest::Parse("{nope", &error));
  EXPECT_FALSE(error.empty());
}
