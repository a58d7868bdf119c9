#pragma once
// The one audio backend of the process (a service locator). It starts silent
// (the null backend) and switches to the device when the game opens it with a
// window; without a device it stays silent, says so once and does not ask again.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend;

class AudioSystem {
 public:
  static AudioSystem& Get();

  // useDevice false (headless, tests): the null backend.
  void Open(bool useDevice);
  // Back to the silent backend; the device is closed.
  void Close();
  // Tests put in their own backend.
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  // Tests: the null backend, and the device may be asked for again.
  void ResetForTests();

  AudioBackend& Backend() { return *backend_; }
  bool HasDevice() const { return device_; }
  // Times the device was asked for (a machine without one is asked once).
  int DeviceTries() const { return deviceTries_; }
  // The null backend when it is the one in use, else null.
  NullAudioBackend* Recorder();
  // Changes whenever the backend does; clips decoded for another one decode again.
  uint64_t Serial() const { return serial_; }

 private:
  AudioSystem();
  std::unique_ptr<AudioBackend> backend_;
  bool device_ = false;
  bool deviceMissing_ = false;
  int deviceTries_ = 0;
  uint64_t serial_ = 1;
};

}  // namespace eng
