#pragma once
// An empty sample view to start a new screen from; nothing opens it.
#include "ui/window/WindowViewController.h"

class ViewTemplate : public WindowViewController {
 public:
  void ViewDidInit(const ViewParams& param) override { WindowViewController::ViewDidInit(param); }
  void ViewDidAppear(const WindowViewInfo* previousView) override { WindowViewController::ViewDidAppear(previousView); }
  void ViewWillClose() override { WindowViewController::ViewWillClose(); }
  void OnBtnClick() {}
};
