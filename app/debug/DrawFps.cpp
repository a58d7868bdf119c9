/*
 * Averages the frame rate over windows of at least one second and draws it on each overlay pass
 * while the component is active. Activation subscribes to the overlay and deactivation
 * unsubscribes, which matters because the handler holds a bare this.
 */
#include "app/debug/DrawFps.h"

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/OverlayGui.h"

PIXOLET_REGISTER_COMPONENT(DrawFps, "DrawFps")

void DrawFps::ReadFields(eng::TemplateFields& fields) {
  fields.Read("DrawFPS", DrawFPS);
  fields.Read("fontSize", fontSize);
  fields.Read("Rect", Rect);
}

void DrawFps::OnActivated() {
  // A handler id of 0 means not subscribed, so repeated activation adds no second handler.
  if (handler_ == 0) {
    handler_ = eng::OverlayGui::Get().AddHandler(
        [this](eng::OverlayGui&) { OnOverlayPass(static_cast<float>(eng::Clock::Get().UnscaledDeltaTime())); });
  }
}

void DrawFps::OnDeactivated() {
  eng::OverlayGui::Get().RemoveHandler(handler_);
  handler_ = 0;
}

void DrawFps::OnOverlayPass(float unscaledDelta) {
  if (!DrawFPS) return;
  timee += unscaledDelta;
  ++frameCount;
  // 30 passes in 1.2 seconds give 25.00. Until the first window closes the box shows 0.00 in red.
  if (timee >= 1.0f && frameCount > 0) {
    fps = static_cast<float>(frameCount) / timee;
    timee = 0.0f;
    frameCount = 0;
  }
  eng::OverlayGui::Get().DrawTextBox(Rect, FpsText(), FpsColor(), fontSize);
}

std::string DrawFps::FpsText() const { return fmt::format("{:.2f}", fps); }

glm::vec4 DrawFps::FpsColor() const {
  if (fps >= 20.0f) return {1, 1, 1, 1};
  // Exactly 15 is already red.
  if (fps > 15.0f) return {1, 0.92f, 0.016f, 1};
  return {1, 0, 0, 1};
}
