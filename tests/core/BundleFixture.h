/*
 * Gives loader tests a folder to fill with bundle files and a view of which bundles are loaded and
 * how often they are referenced. Most writers go through BundleWriter, while a raw one makes files
 * that are not valid bundles. Assets and SourceManager keep static state, which is reset before a
 * test starts. A test has to write its store before it loads from it.
 */
#pragma once
// A small content store for loader tests: the platform manifest "bundles", the
// asset map in "mainshell/manifest.bundle" and a few content bundles.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/bundles/Assets.h"
#include "core/bundles/Bundles.h"
#include "core/resources/SourceManager.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"

class BundleStoreTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Assets::Reset();
    SourceManager::ResetForTests();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the loader state goes while the base fixture is still in
    // place.
    Assets::Reset();
    CoreTest::TearDown();
  }

  std::filesystem::path Store() const { return dir_; }

  // The map hands over its entries sorted by file name, so the order in which a test lists them
  // does not matter.
  void WriteBundle(const std::string& name, const std::map<std::string, std::string>& texts,
                   eng::AssetKind kind = eng::AssetKind::Text) {
    eng::BundleWriter w;
    for (const auto& [file, text] : texts) w.Add(file, kind, text);
    ASSERT_TRUE(w.WriteFile((dir_ / name).string()));
  }
  void WriteRaw(const std::string& name, const std::vector<uint8_t>& bytes) {
    // An ofstream makes no folders, so without this the open would fail and the write would
    // quietly do nothing.
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WritePlatformManifest(const std::map<std::string, std::vector<std::string>>& deps) {
    eng::BundleManifest m;
    for (const auto& [name, list] : deps) m.Add(name, list);
    eng::BundleWriter w;
    w.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, m.ToJson());
    ASSERT_TRUE(w.WriteFile((dir_ / "bundles").string()));
  }
  void WriteAssetMap(const std::string& text) { WriteBundle("mainshell/manifest.bundle", {{"Manifest.txt", text}}); }

  // a.bundle: One.txt, Two.txt (needs b.bundle); b.bundle: Three.txt;
  // birds.bundle: Bird.txt (a Gameplay pack); c.bundle is named but damaged.
  void WriteStandardStore() {
    // The dependency table names a.bundle and b.bundle; c.bundle is left out of it although the
    // asset map lists it.
    WritePlatformManifest({{"mainshell/a.bundle", {"mainshell/b.bundle"}}, {"mainshell/b.bundle", {}}});
    WriteAssetMap(
        "mainshell/a.bundle:\n"
        "\tAssets/OutResources/Main/One.txt\n"
        "\tAssets/OutResources/Main/Two.txt\n"
        "mainshell/b.bundle:\n"
        "\tAssets/OutResources/Main/B/Three.txt\n"
        "mainshell/c.bundle:\n"
        "\tAssets/OutResources/Main/C/Broken.txt\n"
        "mainshell/b.bundle:\n"
        "\tAssets/OutResources/Gameplay/Birds/Bird.txt\n");
    WriteBundle("mainshell/a.bundle", {{"One.txt", "one"}, {"Two.txt", "two"}});
    WriteBundle("mainshell/b.bundle", {{"Three.txt", "three"}});
    WriteBundle("birds.bundle", {{"Bird.txt", "tweet"}});
    // The file does exist, so a load fails on its contents and not on a missing file.
    WriteRaw("mainshell/c.bundle", {'P', 'X', 'O', 'L', 'E', 'T', 1, 0, 'g', 'a', 'r', 'b', 'a', 'g', 'e'});
  }

  static bool HasBundle(const std::string& name) { return Bundles::bundles.count(name) != 0; }
  // The -100 stands for a bundle that is not loaded, so a test can tell it from a loaded one whose
  // count has dropped to 0.
  static int Refs(const std::string& name) {
    auto it = Bundles::bundles.find(name);
    return it == Bundles::bundles.end() ? -100 : it->second->references;
  }
};
