/*
 * Brings the engine up on a small content tree of its own, so that play screens can be opened
 * without the built game content. Prepare comes first: it initialises the runtime, writes the
 * bundles into a temporary directory and points the loaders at them. It returns that directory,
 * which the caller deletes when done. RefreshToggle and Picture then supply what a played level
 * would otherwise provide, the palette over the message bus and the image a board is made from.
 */
#pragma once
// What the play-screen benchmarks share: a content store whose view bundle
// holds the kit's play-screen templates (read from the source tree), the
// board's palette message, and a two-colour picture.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/resources/SourceManager.h"
#include "engine/app/Runtime.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "ui/UiComponents.h"
#include "ui/window/WindowManagerV2.h"

namespace play_bench {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, with no error raised here.
inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A content store whose view bundle holds the kit's play-screen templates.
inline fs::path Prepare() {
  // The process id keeps benchmarks running at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("pixolet_play_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "mainshell/main/prefab");
  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.dataDir = dir.string();
  eng::Runtime::Get().Init(config);
  Env::SetFolders(dir.string(), (dir / "content").string());
  // This one string names the file on disk, the heading in the asset map and the manifest entry,
  // so the three stay in agreement.
  const std::string bundle = "mainshell/main/prefab/view.bundle";
  eng::BundleWriter writer;
  std::string map = bundle + ":\n";
  // A further screen needs its template added here. Each name is used in three forms: "GameView"
  // is read from the source tree, stored in the bundle as "GameView.prefab", and listed in the map
  // as a tab-indented line with its full asset path.
  for (const char* name : {"GameView", "ColorToggle", "FinishView", "UnlockPropView", "MaskView"}) {
    writer.Add(std::string(name) + ".prefab", eng::AssetKind::Template,
               ReadText(fs::path(PIXOLET_SOURCE_DIR) / "content/mainshell/Main/Prefab/View" / (std::string(name) + ".prefab")));
    map += std::string("\tAssets/OutResources/Main/Prefab/View/") + name + ".prefab\n";
  }
  writer.WriteFile((dir / bundle).string());
  eng::BundleManifest manifest;
  manifest.Add(bundle, {});
  // Two more bundles describe the first: "bundles" holds the manifest as JSON, and
  // "mainshell/manifest.bundle" holds the asset map as text.
  eng::BundleWriter platform;
  platform.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
  platform.WriteFile((dir / "bundles").string());
  eng::BundleWriter assetMap;
  assetMap.Add("Manifest.txt", eng::AssetKind::Text, map);
  assetMap.WriteFile((dir / "mainshell/manifest.bundle").string());
  // Done only once the three bundle files are written, so that InitSourceManager starts on the new
  // store and not on what an earlier call left behind.
  Assets::Reset();
  SourceManager::ResetForTests();
  SourceManager::Instance().InitSourceManager();
  UiComponents::RegisterAll();
  // A benchmark with a real window sets the screen size again after this call.
  eng::RenderSystem::Get().SetScreenSize({1242, 2208});
  WindowManagerV2::SetDesignResolution({1242, 2208});
  // Prepare runs once per benchmark call, but the hooks belong to process-wide singletons and are
  // installed a single time.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::UiSystem::Get().Install();
    eng::Input::Get().Install();
    eng::UiEventSystem::Get().Install();
    eng::PhysicsWorld::Get().InstallFrameHook();
  }
  return dir;
}

// Red rises and blue falls with the index: colour 3 gets red 0.25 and blue 0.75. The divisor is
// fixed at 12, so beyond 13 colours the values leave the range 0 to 1.
inline void RefreshToggle(int colours) {
  std::vector<ProtobufData::PColor> palette;
  DedodiZavo::ColorTileRefs refs;
  for (int i = 0; i < colours; ++i) {
    palette.push_back({i / 12.0f, 0.5f, 1.0f - i / 12.0f, 1.0f});
    // Keyed by palette index, with five default-constructed refs per colour in place of a real
    // board's tiles.
    refs[i] = std::vector<eng::Ref<DedodiZavo::TileProxy>>(5);
  }
  eng::MessageBus::Get().Send<std::vector<ProtobufData::PColor>, DedodiZavo::ColorTileRefs>("RefreshToggle", palette, refs);
}

// Blocks of 3 by 5 pixels alternate between the two colours. Pixel (4, 2) gives 1 + 0, odd, so
// red; pixel (4, 7) gives 1 + 1, even, so blue. Blocks at the right and top or bottom edge are cut
// short when side is not a multiple of 3 or 5.
inline std::shared_ptr<eng::Texture> Picture(int side) {
  auto t = std::make_shared<eng::Texture>(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      t->SetPixel(x, y, ((x / 3 + y / 5) % 2) ? eng::Color32{220, 40, 40, 255} : eng::Color32{40, 60, 220, 255});
    }
  }
  return t;
}

}  // namespace play_bench
