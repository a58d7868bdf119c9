/*
 * Plays one main voice and a list of one-shot voices through the current audio backend, keeping
 * only their voice ids. Play and PlayOneShot start voices, SetVolume adjusts those still running,
 * and Stop ends them all. Ended one-shots are dropped when the next one starts or the volume
 * changes, not every frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(AudioSource, "AudioSource")

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (voice_ >= 0) backend.SetVolume(voice_, volume_);
  ForgetEndedOneShots();
  // Each shot keeps its own scale: at volume 0.5 a shot of scale 0.5 sounds at 0.25.
  for (const OneShot& shot : oneShots_) backend.SetVolume(shot.voice, volume_ * shot.scale);
}

void AudioSource::Play() {
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (voice_ >= 0) backend.Stop(voice_);
  // Cleared before the clip check, so Play without a clip leaves the source stopped.
  voice_ = -1;
  if (!clip_) return;
  voice_ = backend.Start(clip_->Native(), clip_->Name(), clip_->Seconds(), loop_, volume_);
}

void AudioSource::Stop() {
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (voice_ >= 0) backend.Stop(voice_);
  voice_ = -1;
  for (const OneShot& shot : oneShots_) backend.Stop(shot.voice);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const { return voice_ >= 0 && AudioSystem::Get().Backend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  ForgetEndedOneShots();
  const float scale = std::max(volumeScale, 0.0f);
  const int voice =
      AudioSystem::Get().Backend().Start(clip->Native(), clip->Name(), clip->Seconds(), false, volume_ * scale);
  if (voice >= 0) oneShots_.push_back(OneShot{voice, scale});
}

void AudioSource::ForgetEndedOneShots() {
  AudioBackend& backend = AudioSystem::Get().Backend();
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); }),
                  oneShots_.end());
}

void AudioSource::ReadFields(TemplateFields& fields) {
  fields.Read("loop", loop_);
  fields.Read("playOnStart", playOnStart_);
  // Read into a copy, so a template without the field keeps the current volume.
  float volume = volume_;
  if (fields.Read("volume", volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::OnStart() {
  if (playOnStart_ && clip_) Play();
}

// The voices live in the backend and would play on after this object is gone.
void AudioSource::OnDestroyed() { Stop(); }

}  // namespace eng
