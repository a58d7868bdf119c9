/*
 * Owns the current backend and decides when the null one gives way to the device. Open tries the
 * device on the calling thread, OpenInBackground on a worker; both results end in Adopt, and each
 * switch goes through UseBackend. One failed try sets deviceMissing_, which blocks later ones
 * until ResetForTests.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Audio");
  return log;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
  // Never destroyed: destroying a std::thread that is still joinable would terminate the process.
  static AudioSystem* system = new AudioSystem();
  return *system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::Open(bool useDevice) {
  FinishOpening();
  if (!useDevice) {
    // A null backend already in use is kept, along with the calls it has recorded.
    if (device_ || !Recorder()) UseBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  if (device_) return;
  // A machine without a device is asked once: every try costs the drivers' probing.
  if (deviceMissing_) {
    if (!Recorder()) UseBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  ++deviceTries_;
  std::string error;
  auto sdl = SdlAudioBackend::Open(error, false);
  Adopt(std::move(sdl), error);
}

void AudioSystem::OpenInBackground() {
  if (device_ || deviceMissing_ || worker_.joinable()) return;
  ++deviceTries_;
  workerDone_ = false;
  opened_.reset();
  openError_.clear();
  worker_ = std::thread([this] {
    opened_ = SdlAudioBackend::Open(openError_, true);
    // Set last: a true flag means the worker has finished writing opened_ and openError_, so the
    // join that follows hardly waits.
    workerDone_ = true;
  });
}

void AudioSystem::TakeOpenedDevice() {
  if (worker_.joinable() && workerDone_) FinishOpening();
}

void AudioSystem::FinishOpening() {
  if (!worker_.joinable()) return;
  worker_.join();
  Adopt(std::move(opened_), openError_);
}

void AudioSystem::Adopt(std::unique_ptr<AudioBackend> device, const std::string& error) {
  if (!device) {
    deviceMissing_ = true;
    Log()->warn("no audio device, playing silently: {}", error);
    if (!Recorder()) UseBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  UseBackend(std::move(device));
  // Has to follow UseBackend, which resets device_ to false.
  device_ = true;
  Log()->info("audio device open");
}

void AudioSystem::Close() {
  FinishOpening();
  if (!device_) return;
  UseBackend(std::make_unique<NullAudioBackend>());
}

void AudioSystem::ResetForTests() {
  FinishOpening();
  UseBackend(std::make_unique<NullAudioBackend>());
  deviceMissing_ = false;
  deviceTries_ = 0;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  backend_->StopAll();
  backend_ = std::move(backend);
  device_ = false;
  // Tells clips that their decoded form belongs to the previous backend.
  ++serial_;
}

NullAudioBackend* AudioSystem::Recorder() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

}  // namespace eng
