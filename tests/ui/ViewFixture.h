#pragma once
// Interface tests: a fresh world on the fake clock, a settings store and a
// content store in a temporary folder holding the templates a test names (the
// kit's own templates read from the source tree, or small fixtures), the null
// renderer at a 1242 x 2208 screen that matches the design resolution (one
// canvas unit per pixel), and a UiTestHarness whose pointers go the way SDL's
// do and whose view stacks are the window manager's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/resources/SourceManager.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/app/Runtime.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "ui/UiComponents.h"
#include "tools/testsupport/UiTestHarness.h"
#include "ui/window/ViewStackNames.h"
#include "ui/window/WindowManagerV2.h"

namespace view_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The kit's template of that name, as the game ships it.
inline std::string KitTemplate(const std::string& name) {
  return ReadText(fs::path(PIXOLET_SOURCE_DIR) / "content/mainshell/Main/Prefab/View" / (name + ".prefab"));
}

class ViewTest : public ::testing::Test {
 protected:
  static constexpr float kScreenW = 1242, kScreenH = 2208;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("pixolet_ui_" + std::string(info->test_suite_name()) + "_" + info->name() +
                                        "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::TweenEngine::Get().Reset();
    eng::Clock::Get().Reset();
    eng::Clock::Get().UseFakeClock(true);
    eng::Clock::Get().SetTimeScale(1);
    MainThreadDispatcher::ClearQueues();
    ASSERT_TRUE(eng::KeyValueStore::Get().Open((dir_ / "settings.db").string()));
    eng::ServiceRegistry::Reset();
    Global::ResetRunState();
    Env::ResetRunState();
    Env::SetFolders(dir_.string(), (dir_ / "content").string());
    Assets::Reset();
    SourceManager::ResetForTests();
    WindowManagerV2::Reset();
    WindowManagerV2::SetDesignResolution({kScreenW, kScreenH});
    UiComponents::RegisterAll();

    eng::Runtime::Get().ClearHooks();
    eng::RenderSystem::Get().ResetForTests();
    eng::RenderSystem::Get().SetScreenSize({static_cast<int>(kScreenW), static_cast<int>(kScreenH)});
    eng::UiSystem::Get().ResetForTests();
    eng::UiSystem::Get().Install();
    eng::UiSprites::Reset();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::Input::Get().Install();
    eng::UiEventSystem::Get().Install();
    eng::RenderSystem::Get().InstallRenderHook();
    ui_ = std::make_unique<testsupport::UiTestHarness>(
        glm::ivec2(static_cast<int>(kScreenW), static_cast<int>(kScreenH)));
    ui_->SetViewStackSource(ViewStackNames);
  }

  void TearDown() override {
    ui_.reset();
    eng::SetLogLevel(eng::LogLevel::Off);
    eng::SetInputEventSink(nullptr);
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::TweenEngine::Get().Reset();
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::UiSystem::Get().ResetForTests();
    WindowManagerV2::Reset();
    Assets::Reset();
    eng::MessageBus::Get().Clear();
    eng::ServiceRegistry::Reset();
    MainThreadDispatcher::ClearQueues();
    eng::KeyValueStore::Get().Close();
    fs::remove_all(dir_);
  }

  // A content store whose view bundle holds these templates (name -> JSON
  // text, saved as "Main/Prefab/View/<name>.prefab", or "Main/Prefab/<name>.prefab"
  // when the name has a folder), opened for loading; a
  // name listed in ownBundle goes into a bundle of its own.
  // Another asset beside the templates: its path under "Assets/OutResources/"
  // ("Main/Texture/UI/PropIcon/Boxs/BoxsAtlas.spriteatlas"), kind and bytes; it
  // goes into the bundle of its folder, with the files that sit beside it
  // (an atlas's page) as companions named by their file names.
  struct ExtraAsset {
    std::string path;
    eng::AssetKind kind = eng::AssetKind::Any;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> companions = {};  // PNG file name, bytes
  };
  void UseTemplates(const std::map<std::string, std::string>& templates, const std::set<std::string>& ownBundle = {},
                    const std::vector<ExtraAsset>& assets = {}) {
    std::map<std::string, eng::BundleWriter> bundles;
    std::map<std::string, std::vector<std::string>> paths;
    for (const ExtraAsset& asset : assets) {
      const size_t slash = asset.path.rfind('/');
      std::string bundle = "mainshell/" + asset.path.substr(0, slash) + ".bundle";
      for (char& ch : bundle) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      bundles[bundle].Add(asset.path.substr(slash + 1), asset.kind, asset.bytes);
      for (const auto& [file, bytes] : asset.companions) bundles[bundle].Add(file, eng::AssetKind::Texture, bytes);
      paths[bundle].push_back("Assets/OutResources/" + asset.path);
    }
    for (const auto& [name, text] : templates) {
      std::string bundle = kBundle;
      if (ownBundle.count(name)) {
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        bundle = "mainshell/main/prefab/" + lower + ".bundle";
      }
      // A name with a folder ("Particle/RewardCoins/RewardCoins") is a path under "Main/Prefab/".
      const size_t slash = name.rfind('/');
      const std::string file = (slash == std::string::npos ? name : name.substr(slash + 1)) + ".prefab";
      bundles[bundle].Add(file, eng::AssetKind::Template, text);
      paths[bundle].push_back("Assets/OutResources/Main/Prefab/" +
                              (slash == std::string::npos ? "View/" + name : name) + ".prefab");
    }
    eng::BundleManifest manifest;
    std::string map;
    fs::create_directories(dir_ / "mainshell/main/prefab");
    for (const auto& [bundle, writer] : bundles) fs::create_directories((dir_ / bundle).parent_path());
    for (const auto& [bundle, writer] : bundles) {
      manifest.Add(bundle, {});
      ASSERT_TRUE(writer.WriteFile((dir_ / bundle).string()));
      map += bundle + ":\n";
      for (const std::string& path : paths[bundle]) map += "\t" + path + "\n";
    }
    eng::BundleWriter platform;
    platform.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
    ASSERT_TRUE(platform.WriteFile((dir_ / "bundles").string()));
    eng::BundleWriter assetMap;
    assetMap.Add("Manifest.txt", eng::AssetKind::Text, map);
    ASSERT_TRUE(assetMap.WriteFile((dir_ / "mainshell/manifest.bundle").string()));
    SourceManager::Instance().InitSourceManager();
  }
  // Whether a view's template is still held by the loader.
  static bool TemplateHeld(const std::string& viewName) {
    return Assets::assets.count(WindowManagerV2::TemplatePath(viewName)) != 0;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
  }
  // Runs frames until game time has passed t seconds since the clock's reset.
  static void RunUntil(double t) {
    while (eng::Clock::Get().Time() < t - 1e-9) eng::Runtime::Get().RunFrame();
  }
  static void RunFor(double seconds) { RunUntil(eng::Clock::Get().Time() + seconds); }

  // Pointers at screen points through the harness, a frame after each.
  void Down(glm::vec2 at, int pointer = 1) { ui_->PointerDown(at, pointer); }
  void Move(glm::vec2 at, int pointer = 1) { ui_->PointerMove(at, pointer); }
  void Up(glm::vec2 at, int pointer = 1) { ui_->PointerUp(at, pointer); }
  void Tap(glm::vec2 at, int pointer = 1) {
    Down(at, pointer);
    Up(at, pointer);
  }
  // A tap at a node's centre by its path ("Window(Pop)/OKDialog/Panel/OKButton").
  void Tap(const std::string& path) { ASSERT_TRUE(ui_->Tap(path)) << ui_->LastError(); }

  // Where an element's centre is on the screen (after the last layout).
  static glm::vec2 ScreenCentre(eng::SceneObject* object) {
    auto* rect = object ? object->GetComponent<eng::UiRect>() : nullptr;
    eng::Canvas* canvas = object ? eng::CanvasOf(*object) : nullptr;
    if (!rect || !canvas) return glm::vec2(-1.0f);
    const auto corners = rect->WorldCorners();
    glm::vec2 a, b;
    canvas->RootCanvas()->WorldToScreen(corners[0], a);
    canvas->RootCanvas()->WorldToScreen(corners[2], b);
    return (a + b) * 0.5f;
  }
  static glm::vec2 ScreenCentre() { return {kScreenW / 2, kScreenH / 2}; }

  static constexpr const char* kBundle = "mainshell/main/prefab/view.bundle";
  fs::path dir_;
  std::unique_ptr<testsupport::UiTestHarness> ui_;
};

}  // namespace view_test
