/*
 * Checks how asset bundles are found, opened, shared and freed, from parsing the asset map up to
 * the ResourcesManager facade. A load turns a path into a bundle name through Manifest, opens that
 * bundle with the ones it depends on, and hands out an Asset with a reference count. Unload only
 * lowers the count; freeing and asynchronous progress happen in later frames, so most steps are
 * followed by Frames. Manifest, Assets and Bundles keep their tables in static state, so a test
 * that initialises more than once calls Reset in between.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BundleFixture.h"
#include "core/bundles/FileNotFoundError.h"
#include "core/bundles/Manifest.h"
#include "core/bundles/Utility.h"
#include "core/resources/ResourcesManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Texture.h"
#include "engine/base/Log.h"

namespace {
std::string TextOf(const std::shared_ptr<Asset>& a) {
  auto t = a ? a->Get<eng::TextAsset>() : nullptr;
  return t ? t->text : "<none>";
}
}  // namespace

TEST(Manifest, ParsesBundleAndAssetLines) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> expected;  // asset path -> bundle
    std::vector<std::string> bundles;
  } cases[] = {
      {"basic", "main/ui:\n\tAssets/OutResources/Main/UI/A.prefab\n", {{"Assets/OutResources/Main/UI/A.prefab", "main/ui"}},
       {"main/ui"}},
      {"backslash, case, text after the colon", "Main\\UI: 1234 extra\n\t\tX.png\n", {{"X.png", "main/ui"}}, {"main/ui"}},
      {"empty lines skipped", "\n\nb1:\n\n\tP1\n\n", {{"P1", "b1"}}, {"b1"}},
      {"later line wins", "b1:\n\tP\nb2:\n\tP\n", {{"P", "b2"}}, {"b1", "b2"}},
      {"crlf", "b1:\r\n\tP1\r\n", {{"P1", "b1"}}, {"b1"}},
      {"no tab still an asset", "b1:\nAssets/Q.txt\n", {{"Assets/Q.txt", "b1"}}, {"b1"}},
      {"asset before any bundle ignored", "\tLost\nb1:\n\tP1\n", {{"P1", "b1"}}, {"b1"}},
  };
  for (const auto& c : cases) {
    // Load replaces the static maps, so the cases need no clean-up between them. If entries
    // stayed, the size check of the second case would also count the path from the first.
    Manifest::Load(c.text);
    EXPECT_EQ(Manifest::allBundles, c.bundles) << c.name;
    EXPECT_EQ(Manifest::amap.size(), c.expected.size()) << c.name;
    for (const auto& [path, bundle] : c.expected) {
      ASSERT_TRUE(Manifest::amap.count(path)) << c.name << " " << path;
      // amap stores an index into allBundles, not a name. In "later line wins" P ends with index
      // 1, which is b2, while b1 stays listed without an asset. The count check comes first
      // because operator[] on a map would insert an absent path with index 0 and so name the first
      // bundle.
      EXPECT_EQ(Manifest::allBundles[Manifest::amap[path]], bundle) << c.name;
    }
  }
  Manifest::Load("b1:\n\tA\n\tB\n");
  // Assets are numbered in the order their lines are read, so A is 0 and B is 1, and bmap lists
  // those numbers per bundle.
  EXPECT_EQ(Manifest::bmap["b1"], (std::vector<int>{0, 1}));
  Manifest::Load("");  // reading again empties the maps first
  EXPECT_TRUE(Manifest::amap.empty());
  EXPECT_TRUE(Manifest::bmap.empty());
}

TEST(Utility, NamesAndPaths) {
  EXPECT_EQ(Utility::GetManifestBundlePath(), "mainshell/manifest.bundle");
  EXPECT_EQ(Utility::GetPlatformName(), "bundles");
  EXPECT_EQ(Utility::GetAssetName("Main/Prefab/Audio/AudioMgr.prefab"), "AudioMgr.prefab");
  // A name without a slash is returned whole; otherwise only the part after the last slash is
  // kept.
  EXPECT_EQ(Utility::GetAssetName("Plain"), "Plain");
}

TEST_F(BundleStoreTest, InitialiseReadsTheMapAndCreatesTheRunner) {
  WriteStandardStore();
  EXPECT_TRUE(Assets::Initialize());
  EXPECT_TRUE(Assets::ContainsAsset("Assets/OutResources/Main/One.txt"));
  // ContainsAsset wants the full path as written in the map, whereas GetBundleName takes the short
  // one and puts "Assets/OutResources/" in front before it looks.
  EXPECT_FALSE(Assets::ContainsAsset("Main/One.txt"));
  EXPECT_EQ(Assets::GetBundleName("Main/B/Three.txt").value_or(""), "mainshell/b.bundle");
  ASSERT_NE(eng::World::Get().Find("Assets"), nullptr);
  EXPECT_TRUE(eng::World::Get().Find("Assets")->IsKeptAcrossScenes());
  // The manifest bundle was released and goes in the next pass; the platform one stays.
  Frames(1);
  EXPECT_FALSE(HasBundle("mainshell/manifest.bundle"));
  EXPECT_TRUE(HasBundle("bundles"));
}

// Takes the start-up files away one at a time: without the platform manifest initialisation
// throws, without the asset map it only logs and goes on. Reset between the attempts makes each
// one start from an uninitialised state.
TEST_F(BundleStoreTest, InitialiseFailures) {
  try {
    Assets::Initialize();
    FAIL() << "no platform manifest must throw";
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "bundle manifest not exist.");
  }
  Assets::Reset();
  // A platform manifest bundle without its dependency object.
  WriteBundle("bundles", {{"Other.txt", "x"}});
  EXPECT_THROW(Assets::Initialize(), FileNotFoundError);
  Assets::Reset();
  // No asset map: initialisation still succeeds with an empty map.
  WritePlatformManifest({});
  // The capture has to exist before Initialize, since the failed open of the manifest bundle is
  // logged within that call.
  eng::LogCapture cap;
  EXPECT_TRUE(Assets::Initialize());
  EXPECT_TRUE(Manifest::amap.empty());
  EXPECT_TRUE(cap.Contains("mainshell/manifest.bundle LoadFromFile failed."));
  EXPECT_FALSE(ResourcesManager::Load("Main/One.txt"));
  EXPECT_TRUE(cap.Contains("GetBundleName amap not contain path:Assets/OutResources/Main/One.txt"));
}

TEST_F(BundleStoreTest, LoadBeforeInitialisationIsRefusedWithTheFatalLine) {
  WriteStandardStore();
  // The asset map is filled by hand so that the path does resolve to a bundle. The refusal then
  // comes from the dependency manifest, which only initialisation reads.
  Manifest::Load("mainshell/a.bundle:\n\tAssets/OutResources/Main/One.txt\n");
  eng::LogCapture cap;
  auto a = Assets::Load("Main/One.txt");
  // A refused load still returns an Asset, so callers have to test its asset member and not just
  // the pointer.
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->asset);
  EXPECT_TRUE(cap.Contains("Please initialize AssetBundleManifest by calling Bundles.Initialize()"));
}

TEST_F(BundleStoreTest, SyncAndAsyncLoadOfTheSamePath) {
  WriteStandardStore();
  Assets::Initialize();
  auto sync = Assets::Load("Main/One.txt");
  EXPECT_EQ(TextOf(sync), "one");
  EXPECT_EQ(Assets::LoadAsync("Main/One.txt"), sync);  // same asset, still one reference
  EXPECT_EQ(sync->references, 1);

  // Asynchronous first: not done within the call, done on a later frame.
  auto async = Assets::LoadAsync("Main/Two.txt");
  EXPECT_FALSE(async->isDone());
  int calls = 0;
  // Adding the callback after LoadAsync returns is early enough, because completion comes in a
  // later frame.
  async->completed.push_back([&](Asset& a) {
    ++calls;
    EXPECT_EQ(&a, async.get());
  });
  float last = async->progress();
  // The limit of ten frames turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 10 && !async->isDone(); ++i) {
    Frames(1);
    EXPECT_GE(async->progress(), last);
    last = async->progress();
  }
  ASSERT_TRUE(async->isDone());
  EXPECT_EQ(TextOf(async), "two");
  // Two further frames would expose a callback that runs again after completion.
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(async->progress(), 1.0f);
}

// Two.txt lives in a.bundle, which depends on b.bundle, so the three cases meet the pending load
// at its own asset, at its bundle and at its dependency.
TEST_F(BundleStoreTest, ASynchronousLoadDuringAnAsynchronousOneOfTheSameBundleJoinsIt) {
  WriteStandardStore();
  Assets::Initialize();
  struct Case {
    const char* title;
    const char* syncPath;
    const char* text;
  } cases[] = {
      {"the same path", "Main/Two.txt", "two"},
      {"another path of the same bundle", "Main/One.txt", "one"},
      {"a path of the bundle it depends on", "Main/B/Three.txt", "three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto async = Assets::LoadAsync("Main/Two.txt");
    // Each round relies on the previous one having freed everything; an asset still loaded would
    // be done at once and nothing would be pending to join.
    ASSERT_FALSE(async->isDone());
    int calls = 0;
    async->completed.push_back([&calls](Asset&) { ++calls; });
    // Read within the call, from the bundle the asynchronous load was opening.
    auto sync = Assets::Load(c.syncPath);
    ASSERT_TRUE(sync);
    EXPECT_EQ(TextOf(sync), c.text);
    Frames(3);
    ASSERT_TRUE(async->isDone());
    EXPECT_EQ(TextOf(async), "two");
    EXPECT_EQ(calls, 1);
    // Loads and unloads balance: both paths and both bundles go.
    Assets::Unload("Main/Two.txt");
    // For the same path both calls return one Asset with a single reference. A second Unload would
    // take its count from 1 past 0 to -1.
    if (sync != async) Assets::Unload(c.syncPath);
    // More than one frame is needed because the bundles go in turn: b.bundle loses its last
    // reference only when a.bundle closes.
    Frames(3);
    EXPECT_TRUE(Assets::assets.empty());
    EXPECT_FALSE(HasBundle("mainshell/a.bundle"));
    EXPECT_FALSE(HasBundle("mainshell/b.bundle"));
  }
}

TEST_F(BundleStoreTest, FacadeAsyncLoadCallsBackOnTheHostWithTheObject) {
  WriteStandardStore();
  ResourcesManager::Initalize();
  std::string got;
  int calls = 0;
  ResourcesManager::LoadAssetAsync<eng::TextAsset>(
      "Main/B/Three.txt",
      [&](std::shared_ptr<eng::TextAsset> t, const ResourcesManager::Args& args) {
        ++calls;
        got = t ? t->text : "<none>";
        // ASSERT_EQ leaves only this lambda, not the test, but it does keep args[0] from being
        // read when the list is empty.
        ASSERT_EQ(args.size(), 1u);
        EXPECT_EQ(std::any_cast<int>(args[0]), 7);
      },
      {7});
  EXPECT_EQ(calls, 0);
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "three");
  // A texture asked for a text asset's path gives none.
  EXPECT_FALSE(ResourcesManager::Load<eng::Texture>("Main/B/Three.txt"));
  EXPECT_TRUE(ResourcesManager::Load<eng::TextAsset>("Main/B/Three.txt"));
}

TEST_F(BundleStoreTest, OneReferencePerPathTwoLoadsOneUnloadFreesIt) {
  WriteStandardStore();
  Assets::Initialize();
  Frames(1);  // the released manifest bundle closes
  // The baseline is taken after that frame; otherwise the closing manifest bundle would lower the
  // count and the final comparison would be off by one.
  const size_t open = eng::AssetBundle::OpenCount();
  auto first = Assets::Load("Main/B/Three.txt");
  auto second = Assets::Load("Main/B/Three.txt");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->references, 1);
  // This second handle keeps the object itself alive past the unload, so the test can see that its
  // content is gone even for a holder of the pointer.
  auto object = first->asset;
  Assets::Unload("Main/B/Three.txt");
  EXPECT_TRUE(Assets::assets.count("Main/B/Three.txt"));  // freed in the pass, not at once
  Frames(1);
  EXPECT_FALSE(Assets::assets.count("Main/B/Three.txt"));
  EXPECT_FALSE(first->asset);            // the asset's handle reads empty
  EXPECT_FALSE(object->As<eng::TextAsset>());  // and so does the object handed out
  EXPECT_FALSE(HasBundle("mainshell/b.bundle"));
  EXPECT_EQ(eng::AssetBundle::OpenCount(), open);
  // Loaded afresh afterwards.
  EXPECT_EQ(TextOf(Assets::Load("Main/B/Three.txt")), "three");
}

TEST_F(BundleStoreTest, SharedBundleSurvivesUntilBothAssetsAreFreed) {
  WriteStandardStore();
  Assets::Initialize();
  auto one = Assets::Load("Main/One.txt");
  auto two = Assets::Load("Main/Two.txt");
  // The bundle counts one reference per loaded asset: 2 for One and Two, 1 after the first unload,
  // and 0 after the second, which closes it.
  EXPECT_EQ(Refs("mainshell/a.bundle"), 2);
  EXPECT_EQ(Refs("mainshell/b.bundle"), 1);  // held by a, which opened it once
  Assets::Unload("Main/One.txt");
  Frames(1);
  EXPECT_TRUE(HasBundle("mainshell/a.bundle"));
  EXPECT_EQ(Refs("mainshell/a.bundle"), 1);
  EXPECT_EQ(TextOf(two), "two");
  Assets::Unload("Main/Two.txt");
  Frames(1);
  EXPECT_FALSE(HasBundle("mainshell/a.bundle"));
  Frames(1);  // b lost its last reference when a closed
  EXPECT_FALSE(HasBundle("mainshell/b.bundle"));
}

TEST_F(BundleStoreTest, UnmappedPathLogsAndGivesNone) {
  WriteStandardStore();
  Assets::Initialize();
  eng::LogCapture cap;
  auto missing = Assets::Load("Main/Nope.txt");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->asset);
  EXPECT_TRUE(cap.Contains("GetBundleName amap not contain path:Assets/OutResources/Main/Nope.txt"));
  // With no reference taken, the entry leaves in the next pass without any Unload.
  EXPECT_EQ(missing->references, 0);
  Frames(1);
  EXPECT_FALSE(Assets::assets.count("Main/Nope.txt"));
  EXPECT_FALSE(ResourcesManager::Load("Main/Nope.txt"));
  // Asynchronous: the callback still runs, with none.
  int calls = 0;
  // The facade passes on a null object instead of dropping the call, so a caller waiting for the
  // callback is not left hanging.
  ResourcesManager::LoadAssetAsync("Main/AlsoNope.txt", [&](std::shared_ptr<eng::AssetObject> o) {
    ++calls;
    EXPECT_FALSE(o);
  });
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(BundleStoreTest, CorruptOrShortBundlesFailTheirOpenCleanly) {
  WriteStandardStore();
  Assets::Initialize();
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"shorter than the lead", {1, 2, 3}},
      {"garbage after the lead", {'P', 'X', 'O', 'L', 'E', 'T', 1, 0, 'x', 'y', 'z'}},
  };
  for (const auto& [what, bytes] : files) {
    // Each round overwrites the same file, so the failed bundle must be gone before the next
    // round, or its entry would be found again and the new bytes never read.
    WriteRaw("mainshell/c.bundle", bytes);
    eng::LogCapture cap;
    auto broken = Assets::Load("Main/C/Broken.txt");
    EXPECT_FALSE(broken->asset) << what;
    EXPECT_TRUE(cap.Contains("mainshell/c.bundle LoadFromFile failed.")) << what;
    EXPECT_EQ(Bundles::bundles["mainshell/c.bundle"]->error(), "mainshell/c.bundle LoadFromFile failed.");
    // The failed load holds a reference like a good one and has to be unloaded before the pass
    // removes its bundle.
    Assets::Unload("Main/C/Broken.txt");
    Frames(1);
    EXPECT_FALSE(HasBundle("mainshell/c.bundle")) << what;
  }
  // A truncated copy of a good bundle, opened asynchronously.
  auto good = eng::BundleWriter();
  good.Add("Broken.txt", eng::AssetKind::Text, std::string("fine"));
  auto bytes = good.Build();
  // Cutting two bytes off the end leaves the lead intact, so this file is damaged only by being
  // too short.
  bytes.resize(bytes.size() - 2);
  WriteRaw("mainshell/c.bundle", bytes);
  eng::LogCapture cap;
  auto async = Assets::LoadAsync("Main/C/Broken.txt");
  for (int i = 0; i < 5 && !async->isDone(); ++i) Frames(1);
  EXPECT_TRUE(async->isDone());
  EXPECT_FALSE(async->asset);
  EXPECT_TRUE(cap.Contains("assetBundle is null assetName:Broken.txt bundle:mainshell/c.bundle"));
}

TEST_F(BundleStoreTest, AFolderOrAFifoWhereABundleShouldBeIsRefusedWithTheLoadersLine) {
  // A folder named "bundles" once made the reader ask for 2^63 bytes.
  std::filesystem::create_directories(dir_ / "bundles");
  {
    eng::LogCapture cap;
    EXPECT_THROW(Assets::Initialize(), FileNotFoundError);
    EXPECT_TRUE(cap.Contains("bundles LoadFromFile failed. (" + (dir_ / "bundles").string() +
                             " is a folder, not a file)"))
        << cap.Text();
  }
  Assets::Reset();
  // The folder must go first, since the standard store puts its platform manifest file under the
  // same name.
  std::filesystem::remove_all(dir_ / "bundles");
  WriteStandardStore();
  Assets::Initialize();
  // mkfifo fails when the path already exists, so any file there is removed first.
  std::filesystem::remove(dir_ / "mainshell/c.bundle");
  ASSERT_EQ(::mkfifo((dir_ / "mainshell/c.bundle").c_str(), 0600), 0);
  eng::LogCapture cap;
  auto sync = Assets::Load("Main/C/Broken.txt");  // would block for ever on the FIFO
  EXPECT_FALSE(sync->asset);
  EXPECT_TRUE(cap.Contains("mainshell/c.bundle LoadFromFile failed. (")) << cap.Text();
  EXPECT_TRUE(cap.Contains("is not a regular file")) << cap.Text();
  // Unloading and running a frame drops the failed entry, so the asynchronous load has to open the
  // path itself and gives its own log line.
  Assets::Unload("Main/C/Broken.txt");
  Frames(1);
  auto async = Assets::LoadAsync("Main/C/Broken.txt");
  for (int i = 0; i < 5 && !async->isDone(); ++i) Frames(1);
  EXPECT_TRUE(async->isDone());
  EXPECT_FALSE(async->asset);
  EXPECT_TRUE(cap.Contains("mainshell/c.bundle LoadFromFileAsync falied. (")) << cap.Text();
}

TEST_F(BundleStoreTest, GameplayPathsOpenTheirPackBundleWhenSynchronous) {
  WriteStandardStore();
  Assets::Initialize();
  // The map says b.bundle; the synchronous load opens birds.bundle (lower case).
  auto sync = Assets::Load("Gameplay/Birds/Bird.txt");
  EXPECT_EQ(TextOf(sync), "tweet");
  EXPECT_TRUE(HasBundle("birds.bundle"));
  // Without this unload the asynchronous call would get the asset already loaded from birds.bundle
  // and never ask the map.
  Assets::Unload("Gameplay/Birds/Bird.txt");
  Frames(1);
  // The asynchronous load asks the map, whose bundle has no such object.
  auto async = Assets::LoadAsync("Gameplay/Birds/Bird.txt");
  EXPECT_TRUE(HasBundle("mainshell/b.bundle"));
  for (int i = 0; i < 5 && !async->isDone(); ++i) Frames(1);
  EXPECT_FALSE(async->asset);
}

TEST_F(BundleStoreTest, GroupLoadKeepsOrderAndGapsAndWaitsPerPath) {
  WriteStandardStore();
  ResourcesManager::Initalize();
  std::vector<std::shared_ptr<eng::AssetObject>> got;
  bool called = false;
  // The group load is a step sequence that advances with frames, so it needs a component in the
  // scene to run it.
  auto* host = eng::SceneObject::Create("host")->AddComponent<eng::Component>();
  host->StartStep(ResourcesManager::LoadAssetAsyncByGroup({"Main/One.txt", "", "Main/B/Three.txt"},
                                                          eng::AssetKind::Any, [&](auto list) {
                                                            called = true;
                                                            got = std::move(list);
                                                          }));
  Frames(2);
  EXPECT_FALSE(called);  // at least three end-of-frame waits
  Frames(6);
  ASSERT_TRUE(called);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]->As<eng::TextAsset>()->text, "one");
  // The empty path keeps its place as a null entry, so result i still belongs to requested path i.
  EXPECT_FALSE(got[1]);
  EXPECT_EQ(got[2]->As<eng::TextAsset>()->text, "three");
}

TEST_F(BundleStoreTest, UnloadAllAndBundleModeSwitch) {
  WriteStandardStore();
  ResourcesManager::Initalize();
  EXPECT_FALSE(Utility::ActiveBundleMode);
  ResourcesManager::Load("Main/One.txt");
  ResourcesManager::ForceUnloadBundle("Main/One.txt");  // switch off: nothing happens
  ResourcesManager::UnloadGamePlay("Birds");
  EXPECT_TRUE(HasBundle("mainshell/a.bundle"));
  EXPECT_EQ(ResourcesManager::GetAssetBundle("Main/One.txt"), "");
  // Unlike the calls above, this one does not depend on the switch, and it empties both tables at
  // once, without a frame.
  ResourcesManager::UnloadAll();
  EXPECT_TRUE(Assets::assets.empty());
  EXPECT_TRUE(Bundles::bundles.empty());
  // The asset map and the dependency manifest stay read.
  EXPECT_TRUE(Assets::ContainsAsset("Assets/OutResources/Main/One.txt"));
  EXPECT_TRUE(Bundles::manifest);
}

TEST_F(BundleStoreTest, ReferenceCountsBelowZeroAreLogged) {
  WriteStandardStore();
  Assets::Initialize();
  Assets::Load("Main/One.txt");
  eng::LogCapture cap;
  // The load gave one reference, so the first Unload reaches 0 and the second -1, which is logged.
  Assets::Unload("Main/One.txt");
  Assets::Unload("Main/One.txt");
  EXPECT_TRUE(cap.Contains("asset:Main/One.txt refCount < 0"));
  // An asset below zero is still freed in the pass, and that releases its bundle, as the next two
  // lines show.
  Frames(1);
  EXPECT_TRUE(cap.Contains("bundle:mainshell/a.bundle refCount = 0"));
  EXPECT_TRUE(cap.Contains("Unload mainshell/a.bundle"));
}

TEST_F(BundleStoreTest, UnloadingAllButAListLeavesExactlyTheListedEntries) {
  WriteStandardStore();
  Assets::Initialize();
  for (const char* path : {"Main/One.txt", "Main/Two.txt", "Main/B/Three.txt"}) ASSERT_TRUE(Assets::Load(path)) << path;
  // Keys come out in the table's own order, so the expected lists below must be written in that
  // order.
  const auto names = [](const auto& table) {
    std::vector<std::string> out;
    for (const auto& [name, item] : table) out.push_back(name);
    return out;
  };
  // A listed name that is not loaded keeps nothing alive.
  Assets::UnloadExcept({"Main/Two.txt", "Main/Missing.txt"});
  // The unlisted assets are gone without a frame, whatever references they had.
  EXPECT_EQ(names(Assets::assets), (std::vector<std::string>{"Main/Two.txt"}));
  EXPECT_EQ(TextOf(Assets::assets.at("Main/Two.txt")), "two");
  // The name is also matched outside Gameplay paths: "Two" removes Main/Two.txt.
  Assets::UnloadGamePlay("Two");
  EXPECT_TRUE(Assets::assets.empty());

  // No frame has run since the assets were dropped, so both bundles are still open and the next
  // call has something to close.
  ASSERT_TRUE(HasBundle("mainshell/a.bundle") && HasBundle("mainshell/b.bundle"));
  Bundles::ForceUnloadExceptList({"bundles", "mainshell/b.bundle"});
  // a.bundle goes although nobody unloaded it, and b.bundle stays because it is listed.
  EXPECT_EQ(names(Bundles::bundles), (std::vector<std::string>{"bundles", "mainshell/b.bundle"}));
}
