/*
 * Builds a picture's board outside normal play, fills it, and renders it from straight above. The
 * path is one straight run: read and decode the file, create the nodes from the picture, put the
 * board into its filled state, fit a camera to its bounds, run frames, then report and capture.
 * Any failure up to the finished board goes through one refusal helper and gives exit code 1. The
 * scene has to be installed before the board is created, and the board is torn down before the
 * window closes.
 */
#include "app/dev/ShowBoard.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SvgReader.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

auto Log() {
  static auto log = eng::GetLogger("ShowBoard");
  return log;
}

// As in play: bead models are a seventh of a cell.
constexpr float kBeadScale = 7.0f;

// Reports to both stderr and the log, and returns the exit code so a caller can refuse and leave
// in one statement.
int Refuse(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "pixolet: --show-board %s refused: %s\n", path.c_str(), why.c_str());
  Log()->error("--show-board {} refused: {}", path, why);
  return 1;
}

// Only s is lowered, in its own copy, so tail must be given in lower case; "CAT.SVG" then matches
// ".svg".
bool EndsWith(std::string s, const std::string& tail) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void ShowBoard::DefineOptions() {
  eng::LaunchOptions::Get().Define("--show-board", "PICTURE",
                                   "build the board of a PNG or SVG picture, draw one frame (see --screenshot), exit");
}

int ShowBoard::Run(const std::string& picturePath, const std::string& screenshotPath) {
  std::vector<uint8_t> bytes;
  std::string why;
  // The read is capped at the picture limit, so an oversized file is refused here and never
  // reaches a decoder.
  if (!eng::ReadBoundedFile(picturePath, eng::FileCaps::kPicture, bytes, &why)) {
    return Refuse(picturePath, "the file cannot be read: " + why);
  }

  SceneProxy* scene = BoardSceneSetup::Install();
  PlayRunData& run = BoardSceneSetup::Run();

  auto board = std::make_unique<DedodiZavo::PicutreContent>(0);
  board->metaId = picturePath;
  std::vector<DedodiZavo::TileProxy*> tiles;
  std::string error;
  bool built = false;
  // The extension alone picks the decoder; whatever does not end in .svg is treated as PNG. Both
  // branches set the type and palette before creating nodes.
  if (EndsWith(picturePath, ".svg")) {
    eng::SvgDocument doc;
    if (!eng::SvgReader::Parse(std::string(bytes.begin(), bytes.end()), doc, &error)) {
      return Refuse(picturePath, "not a readable SVG picture: " + error);
    }
    board->Type = MapType::svg;
    board->Picture.ColorTypes = PictureColors::Palette(doc);
    built = board->CreateNodes(doc, kBeadScale, tiles);
  } else {
    auto texture = eng::PngCodec::DecodeTexture(bytes, &error);
    if (!texture) return Refuse(picturePath, "not a readable PNG picture: " + error);
    board->Type = MapType::image;
    board->Picture.ColorTypes = PictureColors::Palette(*texture);
    built = board->CreateNodes(texture.get(), kBeadScale, tiles);
  }
  // A build that succeeds but yields no tiles is refused too, since there would be nothing to
  // frame.
  if (!built || board->Tiles.empty()) return Refuse(picturePath, "the board could not be built from it");
  board->CaculateGroupBound();
  board->NodesInitState();
  board->DivideColorsInGroups();
  board->SetGroup(0, 0, nullptr);
  board->FillAll();
  // The longer side in cells: bounds run from cell to cell, so corners at 0 and 15 span 15 units
  // but 16 cells.
  run.CurrentMapSize = static_cast<int>(std::max(board->RU.x - board->LD.x, board->RU.z - board->LD.z)) + 1;
  scene->UpdateFloor(board->Type, run.CurrentMapSize, 0.0f, 0.0f, board->LD, board->RU);

  // Straight down on the board, every cell in view.
  auto* camObj = eng::SceneObject::Create("ShowBoardCamera");
  auto* camera = camObj->AddComponent<eng::Camera>();
  camera->SetAsMain();
  camera->SetProjection(eng::Projection::Orthographic);
  // As the board camera in play: hidden beads (their layer) and the capture copy stay undrawn.
  camera->SetCullingMask(eng::LayerMask::AllBut({SceneProxy::kCaptureLayer, DedodiZavo::NodeProxy::kHiddenLayer}));
  camera->SetBackgroundColor({0.2f, 0.2f, 0.25f, 1.0f});
  const glm::vec3 ld = board->LD, ru = board->RU;
  const glm::vec3 centre((ld.x + ru.x) * 0.5f, 0.0f, (ld.z + ru.z) * 0.5f);
  // The extra 1 adds the half cell that sticks out beyond the bounds on each side.
  const float width = ru.x - ld.x + 1.0f, depth = ru.z - ld.z + 1.0f;
  camObj->GetTransform().SetPosition({centre.x, 60.0f, centre.z});
  camObj->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  // From a height of 60 this range covers everything between y = 59 and y = -140, with the board's
  // plane at 0 well inside.
  camera->SetClipPlanes(1.0f, 200.0f);
  // The floor keeps the division below finite when the window has no usable width.
  const float aspect = std::max(0.1f, camera->Aspect());
  // The orthographic size is half the visible height, so the width is first converted to the
  // height it needs. A board 20 wide and 10 deep at aspect 0.5 needs max(10, 40) * 0.5 = 20, and
  // the 15% margin makes it 23.
  camera->SetOrthographicSize(std::max(depth, width / aspect) * 0.5f * 1.15f);

  // Two frames: the shadows' shared blocks are applied one frame after the build.
  eng::Runtime::Get().RunFrame();
  eng::Runtime::Get().RunFrame();

  const int w = board->Picture.Width, h = board->Picture.Height;
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  for (const auto& c : corners) {
    DedodiZavo::TileProxy* tile = board->TileAtCell(c[0], c[1]);
    // A corner of the picture may hold no tile, and then no line is printed for it.
    if (!tile) continue;
    const glm::vec3 p = camera->WorldToScreenPoint(tile->GetTransform().Position());
    // Rows of the written PNG run from the top.
    std::printf("show-board: cell %d,%d at pixel %d,%d\n", c[0], c[1], static_cast<int>(p.x),
                static_cast<int>(screen.y - 1 - p.y));
  }
  std::printf("show-board: %d tiles, %dx%d cells, renderer %s\n", static_cast<int>(board->Tiles.size()), w, h,
              eng::RenderSystem::Get().Backend().Name());
  std::fflush(stdout);
  int code = 0;
  if (!screenshotPath.empty()) {
    // Without a drawing renderer the missing image is no failure, and the code stays 0.
    if (eng::RenderSystem::Get().Backend().DrawsPixels()) {
      std::string why;
      code = eng::RequestScreenshot(screenshotPath, &why) ? 0 : 1;
      if (code != 0)
        std::fprintf(stderr, "pixolet: the screenshot %s could not be written: %s\n", screenshotPath.c_str(),
                     why.c_str());
    } else {
      std::printf("show-board: headless, no screenshot written\n");
    }
  }
  // The tiles go first, while the board that refers to them still exists.
  board->DestroyTileMap();
  board.reset();
  eng::Window::Close();
  return code;
}
