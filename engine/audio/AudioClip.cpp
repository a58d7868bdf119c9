/*
 * Decodes a sound once when the clip is made and again whenever the audio backend has changed
 * since. The encoded bytes stay in the clip for that, because a decoded form belongs to the
 * backend that made it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/SoundData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("AudioClip");
  return log;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  std::string error;
  if (!clip->DecodeNow(error)) {
    Log()->error("audio clip {} does not decode: {}", clip->name_, error);
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSound(const SoundData& sound) { return FromBytes(sound.name, sound.bytes); }

bool AudioClip::DecodeNow(std::string& error) {
  AudioSystem& audio = AudioSystem::Get();
  native_ = audio.Backend().Decode(bytes_.data(), bytes_.size(), seconds_, error);
  // Recorded even when decoding fails, so Native does not try again, and log again, on each call
  // until the backend next changes.
  serial_ = audio.Serial();
  return native_ != nullptr;
}

const std::shared_ptr<void>& AudioClip::Native() {
  if (serial_ != AudioSystem::Get().Serial()) {
    std::string error;
    if (!DecodeNow(error)) Log()->error("audio clip {} does not decode: {}", name_, error);
  }
  return native_;
}

}  // namespace eng
