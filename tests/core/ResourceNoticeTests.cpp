// What the resource layer does when the platform asks: the low-memory notice,
// late-bound sprite atlases, typed loads through the source manager, and the
// manifest bundle's reference after initialisation.
#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "core/resources/AtlasLoader.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceCacheManager.h"
#include "core/resources/SourceManager.h"
#include "engine/assets/JsonRecord.h"
#include "engine/assets/SoundData.h"
#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/base/LowMemoryNotice.h"

namespace {

// Start() gives a test the full store below; the last test writes its own smaller one. The checks
// cover both what a load returns and which bundles stay open, with how many references.
class ResourceNotices : public BundleStoreTest {
 protected:
  // keep.bundle stays in use; ui.bundle holds a cached item's template;
  // force.bundle needs dep.bundle; kinds.bundle-* hold one asset of each load type.
  void WriteStore() {
    WritePlatformManifest({{"mainshell/force.bundle", {"mainshell/dep.bundle"}}});
    // A line ending in a colon names a bundle, and the tab-indented lines after it name its
    // assets. Callers leave out the Assets/OutResources/ prefix: Main/Keep.txt is looked up as
    // Assets/OutResources/Main/Keep.txt, while inside the bundle the asset is called Keep.txt.
    WriteAssetMap(
        "mainshell/keep.bundle:\n\tAssets/OutResources/Main/Keep.txt\n"
        "mainshell/ui.bundle:\n\tAssets/OutResources/Main/UI/Item.prefab\n"
        "mainshell/force.bundle:\n\tAssets/OutResources/Main/Force.txt\n"
        "mainshell/dep.bundle:\n\tAssets/OutResources/Main/Dep.txt\n"
        "mainshell/atlas.bundle:\n\tAssets/OutResources/Main/SpriteAtlas/Icons.spriteatlas\n"
        "mainshell/shader.bundle:\n\tAssets/OutResources/Main/Shader/Glow.shader\n"
        "mainshell/material.bundle:\n\tAssets/OutResources/Main/Material/Wood.mat\n"
        "mainshell/sound.bundle:\n\tAssets/OutResources/Main/Audio/Ding.mp3\n"
        "\tAssets/OutResources/Main/Audio/Odd.mp3\n");
    WriteBundle("mainshell/keep.bundle", {{"Keep.txt", "kept"}});
    WriteBundle("mainshell/ui.bundle", {{"Item.prefab", R"({"name":"Item"})"}}, eng::AssetKind::Template);
    WriteBundle("mainshell/force.bundle", {{"Force.txt", "forced"}});
    WriteBundle("mainshell/dep.bundle", {{"Dep.txt", "dep"}});
    WriteBundle("mainshell/atlas.bundle", {{"Icons.spriteatlas", "icons"}});
    WriteBundle("mainshell/shader.bundle", {{"Glow.shader", R"({"name":"Glow"})"}}, eng::AssetKind::Shader);
    WriteBundle("mainshell/material.bundle", {{"Wood.mat", R"({"color":"#aa8844"})"}}, eng::AssetKind::Material);
    // Built with the writer directly because WriteBundle() takes one kind for all its files and
    // this bundle mixes two.
    eng::BundleWriter sound;
    sound.Add("Ding.mp3", eng::AssetKind::AudioClip, std::string("RIFF-ding"));
    sound.Add("Odd.mp3", eng::AssetKind::Material, std::string("{}"));  // named like a sound, packed as a material
    ASSERT_TRUE(sound.WriteFile((Store() / "mainshell/sound.bundle").string()));
  }
  void Start() {
    WriteStore();
    // The files have to be on disk first, as the initialisation reads the manifest and the asset
    // map.
    SourceManager::Instance().InitSourceManager();
  }
  // The loaded asset is let go on return; a test that has to keep it in use loads it itself and
  // holds the pointer.
  static std::string TextAt(const std::string& path) {
    auto text = ResourcesManager::Load<eng::TextAsset>(path);
    return text ? text->text : "<none>";
  }
};

TEST_F(ResourceNotices, LowMemoryUnloadsWhatWasReleasedAndKeepsWhatIsInUse) {
  Start();
  ASSERT_EQ(eng::LowMemoryNotice::ListenerCount(), 1u);
  auto& cache = SourceCacheManager::Instance();
  ASSERT_EQ(TextAt("Main/Keep.txt"), "kept");
  auto keep = ResourcesManager::Load<eng::TextAsset>("Main/Keep.txt");
  // A cached interface item, handed back and dropped by its cache: its template is released.
  auto* item = SourceManager::Instance().LoadSyncSource("Main/UI/Item");
  ASSERT_TRUE(item);
  // Handing the item back puts it in the cache, and unloading it there gives up the template. The
  // asset still stays in Assets::assets, because releasing and unloading are separate steps and
  // the second waits for a pass.
  SourceManager::Instance().RecoverSource("Main/UI/Item", item);
  cache.UnLoadUIItem("Main/UI/Item", false);
  ASSERT_EQ(Assets::assets.count("Main/UI/Item.prefab"), 1u);  // still waiting for the next pass
  // A bundle closed by name: its dependency is released but stays open until collected.
  ASSERT_EQ(TextAt("Main/Force.txt"), "forced");
  ASSERT_TRUE(HasBundle("mainshell/dep.bundle"));
  // force.bundle closes at once and its hold on dep.bundle ends, which takes that count to 0
  // without closing it. The second name is not open and is simply passed over.
  cache.ForceUnloadBundle({"mainshell/force.bundle", "mainshell/not-open.bundle"});
  EXPECT_FALSE(HasBundle("mainshell/force.bundle"));
  EXPECT_EQ(Refs("mainshell/dep.bundle"), 0);

  eng::LogCapture cap;
  eng::LowMemoryNotice::Raise();  // no frame runs in between
  EXPECT_EQ(Assets::assets.count("Main/UI/Item.prefab"), 0u);
  EXPECT_FALSE(HasBundle("mainshell/ui.bundle"));
  EXPECT_FALSE(HasBundle("mainshell/dep.bundle"));
  EXPECT_TRUE(cap.Contains("low memory:"));
  // What is in use is untouched.
  ASSERT_EQ(Assets::assets.count("Main/Keep.txt"), 1u);
  // Keep.txt was loaded twice by path before this, yet its bundle is referenced once.
  EXPECT_EQ(Refs("mainshell/keep.bundle"), 1);
  ASSERT_TRUE(keep);
  EXPECT_EQ(keep->text, "kept");
  EXPECT_EQ(TextAt("Main/Keep.txt"), "kept");

  // The manager leaving stops listening; initialising again listens once.
  eng::DestroyImmediate(&cache.Object());
  // cache refers to the destroyed manager from here on, which is why Instance() is asked again
  // below.
  EXPECT_EQ(eng::LowMemoryNotice::ListenerCount(), 0u);
  eng::LowMemoryNotice::Raise();
  SourceCacheManager::Instance().InitSourceCacheManager();
  SourceCacheManager::Instance().InitSourceCacheManager();
  EXPECT_EQ(eng::LowMemoryNotice::ListenerCount(), 1u);
}

TEST_F(ResourceNotices, AtlasRequestsAreAnsweredFromTheBundlesWhileTheLoaderIsEnabled) {
  Start();
  auto* loader = eng::SceneObject::Create("AtlasLoader")->AddComponent<AtlasLoader>();
  std::vector<std::string> answers;
  // Answers arrive inside Request(): no frame runs between asking and comparing. A missing atlas
  // is recorded as text too, so a request that got nothing still adds an entry.
  auto ask = [&](const std::string& tag) {
    eng::SpriteAtlasRequests::Request(tag, [&](std::shared_ptr<eng::AssetObject> atlas) {
      auto text = atlas ? atlas->As<eng::TextAsset>() : nullptr;
      answers.push_back(text ? text->text : "<none>");
    });
  };
  eng::LogCapture cap;
  ask("Icons");
  ask("Nope");
  EXPECT_EQ(answers, (std::vector<std::string>{"icons", "<none>"}));
  EXPECT_TRUE(cap.Contains("RequestAtlas:Icons"));
  EXPECT_TRUE(cap.Contains("RequestAtlas:Nope"));
  // The tag becomes part of a fixed path: Nope turns into
  // Assets/OutResources/Main/SpriteAtlas/Nope.spriteatlas, which the asset map lacks.
  EXPECT_TRUE(cap.Contains("GetBundleName amap not contain path:Assets/OutResources/Main/SpriteAtlas/Nope.spriteatlas"));
  // A tag is only ever a key of the asset map.
  ask("../../../etc/passwd");
  EXPECT_EQ(answers.back(), "<none>");

  // Disabled, it answers nothing; with nobody to answer the requester gets none at once.
  answers.clear();
  loader->SetEnabled(false);
  // Earlier requests logged the RequestAtlas: prefix as well, so the capture has to be empty
  // before its absence can be checked.
  cap.Clear();
  ask("Icons");
  EXPECT_EQ(answers, (std::vector<std::string>{"<none>"}));
  EXPECT_FALSE(cap.Contains("RequestAtlas:"));
  EXPECT_TRUE(cap.Contains("nothing answers the sprite atlas request Icons"));
  // Enabled again so that the destruction itself has to withdraw the answerer.
  loader->SetEnabled(true);
  eng::DestroyImmediate(&loader->Object());
  EXPECT_EQ(eng::SpriteAtlasRequests::AnswererCount(), 0u);
}

TEST_F(ResourceNotices, LoadSourceHandsOverEveryKindItsTypeNames) {
  Start();
  struct Case {
    const char* path;
    GAME_LOAD_TYPE type;
    bool instance;
    eng::AssetKind kind;  // Any: none is handed over
  };
  // Paths carry no extension; the load type supplies it, so Main/Shader/Glow as SHADER finds
  // Glow.shader. Missing is not in the asset map. Odd is, but it was packed as a material, so an
  // audio load hands nothing over. The two interface types give an instance as well as the
  // template.
  const Case cases[] = {
      {"Main/UI/Item", GAME_LOAD_TYPE::UI_ICON, true, eng::AssetKind::Template},
      {"Main/UI/Item", GAME_LOAD_TYPE::UI, true, eng::AssetKind::Template},
      {"Main/Shader/Glow", GAME_LOAD_TYPE::SHADER, false, eng::AssetKind::Shader},
      {"Main/Material/Wood", GAME_LOAD_TYPE::MATERIAL, false, eng::AssetKind::Material},
      {"Main/Audio/Ding", GAME_LOAD_TYPE::AUDIOCLIP, false, eng::AssetKind::AudioClip},
      {"Main/Audio/Missing", GAME_LOAD_TYPE::AUDIOCLIP, false, eng::AssetKind::Any},
      {"Main/Audio/Odd", GAME_LOAD_TYPE::AUDIOCLIP, false, eng::AssetKind::Any},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " as " + std::to_string(static_cast<int>(c.type)));
    int calls = 0;
    eng::SceneObject* instance = nullptr;
    std::shared_ptr<eng::AssetObject> asset;
    // The 3 given last comes back in args, wrapped in std::any, so a caller can carry its own
    // context through a load that ends on a later frame.
    SourceManager::Instance().LoadSource(
        c.path, c.type,
        [&](eng::SceneObject* i, std::shared_ptr<eng::AssetObject> a, const SourceManager::Args& args) {
          ++calls;
          instance = i;
          asset = std::move(a);
          ASSERT_EQ(args.size(), 1u);
          EXPECT_EQ(std::any_cast<int>(args[0]), 3);
        },
        {3});
    Frames(6);
    // One call is required for each load, also when nothing was found; a caller can rely on the
    // callback to learn of a failure.
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(instance != nullptr, c.instance);
    if (c.instance) {
      EXPECT_EQ(instance->Parent(), SourceCacheManager::Instance().uiItemCacheParent.Get());
    }
    if (c.kind == eng::AssetKind::Any) {
      EXPECT_FALSE(asset);
    } else {
      ASSERT_TRUE(asset);
      EXPECT_EQ(asset->Kind(), c.kind);
    }
  }

  // Typed: converted, none for another type or a missing asset; templates are refused.
  std::vector<std::string> got;
  auto record = [&](std::shared_ptr<eng::JsonRecord> r, const SourceManager::Args&) {
    got.push_back(r ? r->value.dump() : "<none>");
  };
  auto sound = [&](std::shared_ptr<eng::SoundData> s, const SourceManager::Args&) {
    got.push_back(s ? std::string(s->bytes.begin(), s->bytes.end()) : "<none>");
  };
  eng::LogCapture cap;
  SourceManager::Instance().LoadSource<eng::JsonRecord>("Main/Material/Wood", GAME_LOAD_TYPE::MATERIAL, record);
  SourceManager::Instance().LoadSource<eng::SoundData>("Main/Audio/Ding", GAME_LOAD_TYPE::AUDIOCLIP, sound);
  SourceManager::Instance().LoadSource<eng::SoundData>("Main/Material/Wood", GAME_LOAD_TYPE::MATERIAL, sound);
  SourceManager::Instance().LoadSource<eng::JsonRecord>("Main/UI/Item", GAME_LOAD_TYPE::UI, record);
  Frames(6);
  // The refused template answers at once; the loads on later frames, in order.
  EXPECT_EQ(got, (std::vector<std::string>{"<none>", R"({"color":"#aa8844"})", "RIFF-ding", "<none>"}));
  EXPECT_TRUE(cap.Contains("templates are handed over as instances"));
}

TEST_F(ResourceNotices, TheManifestBundleIsReleasedWhenItsMapWasReadOrItOpenedWithout) {
  struct Case {
    const char* name;
    bool mapInBundle;
    bool bundleOpens;
    int refsAfterPass;  // -100: closed and gone
  };
  const Case cases[] = {
      {"map read", true, true, -100},
      {"opened without a map: released rather than kept open", false, true, -100},
      {"did not open: its failed entry keeps the reference", false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with nothing loaded and no mainshell folder, so a bundle from the case
    // before cannot be found.
    Assets::Reset();
    std::filesystem::remove_all(Store() / "mainshell");
    WritePlatformManifest({});
    if (c.mapInBundle) WriteAssetMap("mainshell/keep.bundle:\n\tAssets/OutResources/Main/Keep.txt\n");
    // With both flags false, neither line writes manifest.bundle, so opening it fails on a missing
    // file.
    if (!c.mapInBundle && c.bundleOpens) WriteBundle("mainshell/manifest.bundle", {{"Other.txt", "x"}});
    eng::LogCapture cap;
    ASSERT_TRUE(Assets::Initialize());
    // The pass closes the bundle once its reference is gone. The entry that failed to open still
    // holds one, so it stays listed with a count of 1.
    Assets::UpdateAll();
    EXPECT_EQ(Refs("mainshell/manifest.bundle"), c.refsAfterPass);
    EXPECT_EQ(Assets::ContainsAsset("Assets/OutResources/Main/Keep.txt"), c.mapInBundle);
    if (!c.mapInBundle) {
      EXPECT_TRUE(cap.Contains("no Manifest.txt in mainshell/manifest.bundle"));
    }
  }
}

}  // namespace
