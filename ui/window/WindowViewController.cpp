/*
 * Supplies the default view callbacks, which only log the object's name, and routes button handler
 * names to closing or opening views through the window manager.
 */
#include "ui/window/WindowViewController.h"

#include "engine/scene/SceneObject.h"
#include "ui/window/WindowManagerV2.h"

eng::Logger& WindowViewController::ViewLog() {
  static eng::Logger log = eng::GetLogger("WindowViewController");
  return log;
}

void WindowViewController::ViewDidAppear(const WindowViewInfo*) {
  ViewLog()->info("{}[]View Did Appear", Object().Name());
}

void WindowViewController::ViewDidDisappear(const WindowViewInfo*) {
  ViewLog()->info("{}[]View Did Disappear", Object().Name());
}

void WindowViewController::ViewIsCovered(const WindowViewInfo*) {
  ViewLog()->info("{}[]View Is Covered", Object().Name());
}

void WindowViewController::ViewIsUncovered(const WindowViewInfo*) {
  ViewLog()->info("{}[]View Is Uncovered", Object().Name());
}

void WindowViewController::ViewWillClose() { ViewLog()->info("{}[]View Will Close", Object().Name()); }

void WindowViewController::OpenDialog(const std::string& dialogName) {
  WindowManagerV2::ShowPopUpView(dialogName, {});
}

// A controller below a view's root (a dialog panel inside a view) closes the
// view it belongs to.
void WindowViewController::Close() {
  // A panel inside a view may not carry that view's distance, so FindViewOf gets the chance to
  // replace this one.
  int distance = Distance;
  eng::SceneObject* view = WindowManagerV2::FindViewOf(&Object(), &distance);
  // When no open view holds this object, the object itself is passed.
  WindowManagerV2::CloseView(view ? view : &Object(), distance);
}

// Names match exactly, case included. An override must pass unknown names on to this one, or
// "Close" and "OpenDialog" stop working.
bool WindowViewController::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "Close") {
    Close();
    return true;
  }
  if (handler == "OpenDialog") {
    OpenDialog(arg);
    return true;
  }
  return false;
}
