#pragma once
// The one audio backend of the process (a service locator). It starts silent
// (the null backend) and switches to the device when the game opens it with a
// window; without a device it stays silent, says so once and does not ask again.
// A windowed start opens the device on a worker thread (the drivers' probing
// takes tens of milliseconds) and takes it up on the main thread when ready.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend;

class AudioSystem {
 public:
  static AudioSystem& Get();

  // useDevice false (headless, tests): the null backend. A background open
  // still under way is waited for first.
  void Open(bool useDevice);
  // Asks for the device on a worker thread; the game stays silent until
  // TakeOpenedDevice sees it ready. Without a device the worker also stops
  // SDL's audio (its device-watching thread would otherwise hold up the exit).
  void OpenInBackground();
  // Main thread, every frame: takes the worker's device (or its failure) once
  // it is done; never waits.
  void TakeOpenedDevice();
  // Waits for a background open and takes its result (before the window closes at quit).
  void FinishOpening();
  bool Opening() const { return worker_.joinable(); }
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
  void Adopt(std::unique_ptr<AudioBackend> device, const std::string& error);
  std::unique_ptr<AudioBackend> backend_;
  // The background open: the worker fills these and then sets workerDone_.
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  std::unique_ptr<AudioBackend> opened_;
  std::string openError_;
  bool device_ = false;
  bool deviceMissing_ = false;
  int deviceTries_ = 0;
  uint64_t serial_ = 1;
};

}  // namespace eng
