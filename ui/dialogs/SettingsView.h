#pragma once
// The settings pop-up: music, sound and vibration switches. Opening it shows
// the three flags without storing anything; each switch stores its own flag.
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "ui/window/WindowViewController.h"

class SettingsView : public WindowViewController {
 public:
  eng::Ref<eng::Toggle> MusicTog, SoundTog, VibrationTog;

  void ViewDidInit(const ViewParams& param) override;
  void OnMusicTog(bool isOn);
  void OnSoundTog(bool isOn);
  void OnVibrationTog(bool isOn);

  bool InvokeToggleHandler(const std::string& handler, bool isOn) override;
  // "MusicTog", "SoundTog", "VibrationTog": nodes with toggles.
  void ReadFields(eng::TemplateFields& fields) override;
};
