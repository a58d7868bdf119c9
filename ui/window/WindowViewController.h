#pragma once
// The base of every screen and dialog: the component on a view's root that the
// window manager calls as the view opens, is covered, uncovered and closed.
// Template buttons reach it through ViewCallback by handler name.
#include <any>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "ui/window/WindowViewInfo.h"

using ViewParams = std::vector<std::any>;

class WindowViewController : public eng::Component {
 public:
  // Set by the window manager when the view is shown.
  int Distance = 0;

  virtual bool IsOpaque() { return true; }
  // Opaque over the whole screen: while it is displayed nothing of the 3D scene
  // shows, so the scene's cameras may stop drawing (SceneCameraSwitch).
  virtual bool CoversScene() const { return false; }
  virtual void ViewDidInit(const ViewParams& param) {}
  // previousView: the entry it now covers, the one just closed above it, or none.
  virtual void ViewDidAppear(const WindowViewInfo* previousView);
  virtual void ViewDidDisappear(const WindowViewInfo* topView);
  virtual void ViewIsCovered(const WindowViewInfo* topView);
  virtual void ViewIsUncovered(const WindowViewInfo* closedView);
  virtual void ViewWillClose();
  // Shows dialogName as a pop-up without parameters.
  virtual void OpenDialog(const std::string& dialogName);

  // Closes its view (the one it is on or inside) wherever it is in its stack.
  void Close();

  // A template button's handler by name, with the text argument it was given;
  // false for a name this controller does not know. The base knows "Close" and
  // "OpenDialog" (argument: the dialog's name).
  virtual bool InvokeHandler(const std::string& handler, const std::string& arg);
  // A template toggle's handler by name.
  virtual bool InvokeToggleHandler(const std::string& handler, bool isOn) { return false; }

  // The logger every controller shares.
  static eng::Logger& ViewLog();
};
