/*
 * Collects text boxes from handlers and draws them in one pass with a pixel-sized orthographic
 * view. Install() hooks Run() into the frame; Run() calls the handlers, which queue boxes through
 * DrawTextBox(), then turns the queue into batches and draws them. Boxes are accepted only while
 * the handlers run, which inPass_ tracks. One text object is refilled for each box in turn.
 */
#include "engine/ui/OverlayGui.h"

#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace eng {

namespace {
Logger& Log() {
  static Logger log = GetLogger("OverlayGui");
  return log;
}
// The box behind the text: dark and see-through, so the scene stays readable.
const glm::vec4 kBoxColour{0.08f, 0.08f, 0.1f, 0.6f};
}  // namespace

OverlayGui::OverlayGui() : text_(std::make_shared<UiText>()) {
  text_->SetAlignment(TextAlign::Center, TextVAlign::Middle);
}

OverlayGui& OverlayGui::Get() {
  // Never deleted, so the frame pass that captured this pointer cannot outlive it.
  static OverlayGui* gui = new OverlayGui();
  return *gui;
}

void OverlayGui::Install() {
  if (installed_) return;
  installed_ = true;
  // The canvases' passes first, so the overlay always lands on top of them.
  UiSystem::Get().Install();
  RenderSystem::Get().AddFramePass(RenderSystem::FramePoint::AfterCameras, [this](RenderBackend& b) { Run(b); });
}

int OverlayGui::AddHandler(Handler handler) {
  // Ids are not reused, even after Reset(), so a stale id cannot remove a newer handler.
  const int id = nextId_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

void OverlayGui::RemoveHandler(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void OverlayGui::DrawTextBox(const glm::vec4& rect, std::string_view text, const glm::vec4& colour, int fontSize) {
  if (!inPass_) {
    Log()->warn("DrawTextBox outside the overlay pass is ignored");
    return;
  }
  // The text is copied because drawing starts after the handlers have returned, when the caller's
  // view may no longer be valid.
  boxes_.push_back({rect, std::string(text), colour, fontSize});
}

void OverlayGui::Run(RenderBackend& backend) {
  ++passes_;
  // Cleared at the start rather than the end, so LastBoxes() can still be read after the pass.
  boxes_.clear();
  drawCalls_ = 0;
  inPass_ = true;
  // A handler may add or remove handlers; the ones present now run.
  const std::vector<Entry> handlers = handlers_;
  // A handler removed by an earlier one still runs this time; one added here first runs in the
  // next pass.
  for (const Entry& e : handlers) {
    try {
      e.handler(*this);
    } catch (const std::exception& ex) {
      Log()->error("an overlay handler threw: {}", ex.what());
    } catch (...) {
      Log()->error("an overlay handler threw");
    }
  }
  inPass_ = false;
  if (boxes_.empty()) return;

  const glm::vec2 screen(RenderSystem::Get().ScreenSize());
  list_.Begin("UI/OverlayGui");
  UiGeometry geometry;
  // On a screen 1080 high, a box at y 10 with height 50 gets its bottom edge at 1080 - 10 - 50 =
  // 1020.
  for (const TextBox& box : boxes_) {
    // Top-left rects into the screen's bottom-left pixels.
    const RectBox r{{box.rect.x, screen.y - box.rect.y - box.rect.w}, {box.rect.z, box.rect.w}};
    // A NaN or infinity becomes 0 and a negative size becomes empty, so no broken vertices reach
    // the draw list.
    const RectBox finite{FiniteOr0(r.min), glm::max(FiniteOr0(r.size), glm::vec2(0.0f))};
    geometry.Clear();
    geometry.Use(nullptr);
    geometry.AddQuad(finite.min, finite.Max(), glm::vec2(0.0f), glm::vec2(1.0f), kBoxColour);
    // The box goes in before its text, and later boxes after earlier ones, so each lands on top of
    // what came before.
    list_.Add(geometry, glm::mat4(1.0f), nullptr, nullptr, -1);
    text_->SetFontSize(box.fontSize);
    text_->SetText(box.text);
    geometry.Clear();
    text_->Fill(geometry, finite, box.colour);
    list_.Add(geometry, glm::mat4(1.0f), nullptr, nullptr, -1);
  }
  list_.End();

  CameraView view;
  view.name = "UI Immediate";
  view.projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
  view.targetSize = glm::ivec2(screen);
  view.viewport = {0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
  // Clearing here would wipe the scene and canvases already drawn.
  view.clear = ClearFlags::Nothing;
  backend.BeginCamera(view);
  for (const UiBatch& batch : list_.Batches()) {
    DrawItem item;
    item.mesh = batch.mesh.get();
    item.material = batch.material.get();
    backend.Draw(item);
    ++drawCalls_;
  }
  backend.EndCamera();
}

void OverlayGui::Reset() {
  handlers_.clear();
  boxes_.clear();
  passes_ = 0;
  drawCalls_ = 0;
}

}  // namespace eng
