#pragma once
// The small dialog that leaves the running picture for the home screen: its
// home button closes it and runs the play screen's back button when that
// screen is open.
#include "ui/window/WindowViewController.h"

class HomeDialog : public WindowViewController {
 public:
  static constexpr const char* kGameView = "GameView";
  void OnHomePage();
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;
};
