/*
 * Builds what the player meets after the launch screen, in three steps that Enter runs with frames
 * yielded between them: the board scene, the image preloads, then the home view. The scene step
 * hands its main camera to the gesture recogniser and the camera manager. Enter leaves the object
 * pool paused, and Splash::StartGame resumes it once Enter has returned.
 */
#include "app/launch/HomeEntry.h"

#include <string>

#include "core/config/Global.h"
#include "core/image/AsyncImageDownload.h"
#include "core/pool/MonoPoolMgr.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/camera/CamMgr.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/play/PlaySceneTools.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "ui/window/WindowManagerV2.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Splash");
  return log;
}

// "p/cat.png" gives "cat.png". Without a slash find_last_of returns npos, and npos + 1 wraps to 0,
// so the whole string comes back.
std::string FileNameOf(const std::string& url) { return url.substr(url.find_last_of('/') + 1); }

}  // namespace

void HomeEntry::BuildBoardScene() {
  BoardSceneSetup::Install();
  PlaySceneTools::Install();

  auto* camObj = eng::SceneObject::Create("Main Camera");
  camObj->KeepAcrossScenes();
  auto* main = camObj->AddComponent<eng::Camera>();
  main->SetAsMain();
  main->SetClipPlanes(0.3f, 1000.0f);
  main->SetBackgroundColor({0.93f, 0.9f, 0.86f, 1.0f});
  auto* secondObj = eng::SceneObject::Create("Camera2", camObj);
  auto* second = secondObj->AddComponent<eng::Camera>();
  second->SetDepth(1.0f);
  // Clearing only depth keeps the colours the main camera has drawn, so this camera, at depth 1,
  // adds its picture on top of them.
  second->SetClearFlags(eng::ClearFlags::DepthOnly);
  eng::GestureRecognizer::Get().AddCamera(main);
  TouchMgr::Instance().Init();
  CamMgr::Instance().camera = main;
}

void HomeEntry::PreloadCatalogueImages() {
  auto& images = AsyncImageDownload::GetInstance();
  auto& data = DataManager::Instance();
  // Emptied first, so that a second call does not append the categories again.
  data.PreparedGameAssets.clear();
  for (const auto& [category, pictures] : data.GameAssets()) {
    data.PreparedGameAssets.emplace_back(category, std::vector<GameAssetInfoPtr>{});
    for (const auto& picture : pictures) {
      if (!picture) continue;
      const std::string name = FileNameOf(picture->previewURL);
      images.PreloadTexture(picture->previewURL, "Main/Texture/Preview/" + name);
      if (picture->MapType() == MapType::image) {
        // The icon is filed under the preview's file name, not one taken from imageURL; the
        // separate folders keep the two apart.
        images.PreloadTexture(picture->imageURL, "Main/Texture/AssetIcon/" + name);
      }
    }
  }
}

eng::Step HomeEntry::ShowHome() {
  co_await WindowManagerV2::ShowViewAsync(Global::MainMenuViewName(), WindowManagerV2::NormalWindowDistance, true,
                                          true, true, 0, {});
  // A missing view is only logged: the wait below still runs and Enter carries on to its timing
  // line.
  if (!WindowManagerV2::GetView(Global::MainMenuViewName(), WindowManagerV2::NormalWindowDistance)) {
    Log()->critical("can not show {}", Global::MainMenuViewName());
  }
  co_await eng::WaitSeconds(0.5);
}

eng::Step HomeEntry::Enter() {
  const auto& clock = eng::Clock::Get();
  const double t0 = clock.UnscaledTime();
  BuildBoardScene();
  co_await eng::NextFrame();
  MonoPoolMgr::Instance().SetIsPause(true);
  co_await eng::NextFrame();
  const double t1 = clock.UnscaledTime();
  PreloadCatalogueImages();
  co_await eng::NextFrame();
  const double t2 = clock.UnscaledTime();
  co_await ShowHome();
  Log()->info("home steps: scene {:.3f} s, images {:.3f} s, home {:.3f} s", t1 - t0, t2 - t1,
              clock.UnscaledTime() - t2);
}
