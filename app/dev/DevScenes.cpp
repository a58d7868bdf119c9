/*
 * Opens one developer scene over the running game: the picture-check tool or a named test scene.
 * Begin refuses both options at once, then either fills in the tool's server and port or hands the
 * name to TestScenes. What follows happens in render hooks on later frames: a printed line, a
 * screenshot that ends the run, or button presses. The hooks keep their progress in shared
 * pointers, because the functions that add them return at once.
 */
#include "app/dev/DevScenes.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/debug/GameAssetsCheck.h"
#include "app/debug/PictureCheckScreen.h"
#include "app/dev/TestScenes.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameHooks.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kPictureCheck = "--picture-check";
constexpr const char* kServer = "--picture-server";
constexpr const char* kPort = "--picture-port";
constexpr const char* kConnect = "--picture-connect";
constexpr const char* kTestScene = "--test-scene";
// Frames the screen is given to lay out and upload its pictures before the shot.
constexpr int kSettleFrames = 3;

std::string SceneList() {
  std::string out;
  for (const std::string& n : TestScenes::Names()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The screenshot of the tool: once the pictures show (or the connect panel,
// when not connecting), a few frames later; then the run ends.
void ShootWhenReady(eng::Ref<GameAssetsCheck> tool, bool connect, std::string path) {
  struct Shot {
    int readyFrames = 0;
    bool done = false;
  };
  auto shot = std::make_shared<Shot>();
  eng::FrameHooks::Get().AddRender([tool, connect, path, shot] {
    GameAssetsCheck* t = tool.Get();
    // A reference that no longer yields a tool leaves the hook idle: no screenshot is taken and no
    // quit is requested.
    if (shot->done || !t) return;
    const bool ready = connect ? t->MainShown() : eng::Clock::Get().FrameCount() > 0;
    // Counts ready frames in a row. One unready frame sets the count back to 0, and the third
    // ready frame in a row takes the shot.
    shot->readyFrames = ready ? shot->readyFrames + 1 : 0;
    if (shot->readyFrames < kSettleFrames) return;
    shot->done = true;
    std::string why;
    const bool written = eng::RequestScreenshot(path, &why);
    if (!written) std::fprintf(stderr, "pixolet: the screenshot %s could not be written: %s\n", path.c_str(), why.c_str());
    // The run ends either way; exit code 1 tells a script that the file was not written.
    eng::Runtime::Get().RequestQuit(written ? 0 : 1);
  });
}

// Prints one line once the pictures show, for whoever drives the tool.
void ReportWhenShown(eng::Ref<GameAssetsCheck> tool) {
  auto told = std::make_shared<bool>(false);
  eng::FrameHooks::Get().AddRender([tool, told] {
    GameAssetsCheck* t = tool.Get();
    if (*told || !t || !t->MainShown()) return;
    *told = true;
    std::printf("picture-check: %zu pictures\n", t->Images.size());
    // Output to a pipe is buffered, so without the flush the reader could wait long for this line.
    std::fflush(stdout);
  });
}

bool OpenPictureCheck(std::string* error) {
  const auto& o = eng::LaunchOptions::Get();
  const std::string server = o.ValueOr(kServer, "127.0.0.1"), port = o.ValueOr(kPort, "8080");
  GameAssetsCheck* tool = PictureCheckScreen::Build("127.0.0.1", "8080");
  tool->OnChangeIp(server);
  // The tool decides whether it takes the address; one it did not take leaves Default_IP different
  // from what was asked.
  if (tool->Default_IP != server) {
    *error = std::string(kServer) + " needs a host name or address";
    return false;
  }
  if (!GameAssetsCheck::IsPort(port)) {
    *error = std::string(kPort) + " needs a port from 1 to 65535";
    return false;
  }
  tool->port = port;
  tool->connectAtStart = o.Has(kConnect);
  ReportWhenShown(tool);
  if (auto shot = o.Value("--screenshot")) {
    // A renderer without pixels gets no screenshot hook, so nothing here ends such a run.
    if (eng::RenderSystem::Get().Backend().DrawsPixels()) {
      ShootWhenReady(tool, tool->connectAtStart, *shot);
    } else {
      std::printf("picture-check: headless, no screenshot written\n");
    }
  }
  return true;
}

// Headless: every button of the scene, one a frame, from the second frame.
void PressEveryButton(const std::string& root) {
  eng::SceneObject* scene = eng::World::Get().Find(root);
  if (!scene) return;
  std::vector<eng::Button*> found;
  scene->GetComponentsInChildren(found);
  // References instead of plain pointers, since one press can destroy buttons further down the
  // list.
  auto buttons = std::make_shared<std::vector<eng::Ref<eng::Button>>>(found.begin(), found.end());
  auto next = std::make_shared<size_t>(0);
  eng::FrameHooks::Get().AddRender([buttons, next] {
    if (*next >= buttons->size() || eng::Clock::Get().FrameCount() < 2) return;
    // The index moves on even when the button is gone, so a missing one costs a frame and does not
    // hold up the rest.
    if (eng::Button* b = (*buttons)[(*next)++].Get()) b->OnSubmit();
  });
}

}  // namespace

namespace DevScenes {

void DefineOptions() {
  auto& o = eng::LaunchOptions::Get();
  o.Define(kPictureCheck, "", "open the picture-check tool over the game (pictures of a local picture server)");
  o.Define(kServer, "HOST", "with --picture-check: the picture server's address (default 127.0.0.1)");
  o.Define(kPort, "PORT", "with --picture-check: the picture server's port (default 8080)");
  o.Define(kConnect, "",
           "with --picture-check: connect at once; with --screenshot the frame is written once the pictures show");
  o.Define(kTestScene, "NAME", "open a test scene over the game (" + SceneList() + "); headless, its buttons are pressed");
}

bool Requested() {
  const auto& o = eng::LaunchOptions::Get();
  return o.Has(kPictureCheck) || o.Has(kTestScene);
}

bool Begin(std::string* error) {
  const auto& o = eng::LaunchOptions::Get();
  if (o.Has(kPictureCheck) && o.Has(kTestScene)) {
    *error = std::string(kPictureCheck) + " and " + kTestScene + " open one screen each; give one";
    return false;
  }
  if (o.Has(kPictureCheck)) return OpenPictureCheck(error);
  const std::string name = o.ValueOr(kTestScene, "");
  if (!TestScenes::Open(name, error)) return false;
  if (eng::Runtime::Get().Config().headless) PressEveryButton(name);
  return true;
}

}  // namespace DevScenes
