/*
 * Connects three toggles with the audio manager and the vibration setting. Opening reads the
 * current flags into the toggles; a later change arrives by handler name with the new state, goes
 * to the owner of that flag and is saved.
 */
#include "ui/dialogs/SettingsView.h"

#include "core/audio/AudioMgr.h"
#include "core/settings/LocalSetting.h"
#include "engine/scene/TemplateFields.h"
#include "ui/dialogs/VibrationSetting.h"

void SettingsView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("MusicTog", MusicTog);
  f.ComponentRef("SoundTog", SoundTog);
  f.ComponentRef("VibrationTog", VibrationTog);
}

// Silently: showing a flag must not write it back.
void SettingsView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  // A toggle the template lacks is skipped, and the others still get their state.
  if (eng::Toggle* t = SoundTog.Get()) t->SetIsOnWithoutNotify(AudioMgr::Instance().IsSoundOn());
  if (eng::Toggle* t = MusicTog.Get()) t->SetIsOnWithoutNotify(AudioMgr::Instance().IsMusicOn());
  if (eng::Toggle* t = VibrationTog.Get()) t->SetIsOnWithoutNotify(VibrationSetting::IsOn());
}

void SettingsView::OnMusicTog(bool isOn) {
  AudioMgr::Instance().SetIsMusicOn(isOn);
  // Saved straight away, so the choice does not depend on how the pop-up is closed.
  LocalSetting::Save();
}

void SettingsView::OnSoundTog(bool isOn) {
  AudioMgr::Instance().SetIsSoundOn(isOn);
  LocalSetting::Save();
}

// No save here, because VibrationSetting::Set already saves and also updates the service.
void SettingsView::OnVibrationTog(bool isOn) { VibrationSetting::Set(isOn); }

bool SettingsView::InvokeToggleHandler(const std::string& handler, bool isOn) {
  if (handler == "OnMusicTog") OnMusicTog(isOn);
  else if (handler == "OnSoundTog") OnSoundTog(isOn);
  else if (handler == "OnVibrationTog") OnVibrationTog(isOn);
  else return WindowViewController::InvokeToggleHandler(handler, isOn);
  return true;
}
