#pragma once
// One entry of a window's view stack: the view's name, its scene object, and
// whether it hides the view under it while it is open.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"

class WindowViewController;

class WindowViewInfo {
 public:
  WindowViewInfo(std::string name, eng::SceneObject* view, bool hidePreviousView);

  std::string Name;
  eng::Ref<eng::SceneObject> View;
  bool HidePreviousView = false;

  // Same name and same scene object.
  static bool Equals(const WindowViewInfo* l, const WindowViewInfo* r);
  // The view's instance id, kept from when the entry was made.
  uint64_t HashCode() const { return viewId_; }

  // The view's controller, held so that its questions can still be asked while
  // the view is being destroyed.
  std::shared_ptr<WindowViewController> Controller() const { return controller_; }
  void SetController(std::shared_ptr<WindowViewController> controller) { controller_ = std::move(controller); }
  // Set once its close began: it gets no more callbacks and cannot be closed again.
  bool Closing() const { return closing_; }
  void MarkClosing() { closing_ = true; }

 private:
  uint64_t viewId_ = 0;
  std::shared_ptr<WindowViewController> controller_;
  bool closing_ = false;
};

using WindowViewInfoPtr = std::shared_ptr<WindowViewInfo>;
