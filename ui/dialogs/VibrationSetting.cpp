/*
 * Keeps the stored vibration switch and the device service in agreement.
 */
#include "ui/dialogs/VibrationSetting.h"

#include "core/settings/LocalSetting.h"
#include "engine/services/Vibration.h"

// With nothing stored yet, vibration counts as on.
bool VibrationSetting::IsOn() { return LocalSetting::GetBool(kKey, true); }

void VibrationSetting::Set(bool on) {
  LocalSetting::SetBool(kKey, on);
  LocalSetting::Save();
  eng::Vibration::Service().SetEnabled(on);
}

void VibrationSetting::Apply() { eng::Vibration::Service().SetEnabled(IsOn()); }
