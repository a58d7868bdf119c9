/*
 * Closes itself, then forwards the home press to the open play screen as its "BtnBack" handler, so
 * leaving follows one path; without a play screen, closing is all that happens.
 */
#include "ui/dialogs/HomeDialog.h"

#include "ui/window/WindowManagerV2.h"

void HomeDialog::OnHomePage() {
  Close();
  eng::SceneObject* game = WindowManagerV2::GetView(kGameView, WindowManagerV2::NormalWindowDistance);
  if (!game) return;
  // The play screen's own back handler does the leaving.
  if (auto* controller = game->GetComponent<WindowViewController>()) {
    if (!controller->InvokeHandler("BtnBack", "")) ViewLog()->error("{} has no back button handler", kGameView);
  }
}

bool HomeDialog::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnHomePage") {
    OnHomePage();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}
