#pragma once
// The one audio backend of the process (a service locator). It starts silent
// (the null backend) and switches to the device when the game opens it with a
// window; without a device it stays silent and says so once.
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

  AudioBackend& Backend() { return *backend_; }
  bool HasDevice() const { return device_; }
  // The null backend when it is the one in use, else null.
  NullAudioBackend* Recorder();
  // Changes whenever the backend does; clips decoded for another one decode again.
  uint64_t Serial() const { return serial_; }

 private:
  AudioSystem();
  std::unique_ptr<AudioBackend> backend_;
  bool device_ = false;
  uint64_t serial_ = 1;
};

}  // namespace eng
