#include "engine/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/audio/MixerLibrary.h"

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr int kVoiceShift = 8;  // voice id = generation << 8 | channel

// Clips may outlive the device; their chunks are then freed without asking channels.
bool mixerOpen = false;
// Set by the first open that found the library; chunks exist only after it.
const MixerLibrary* mix = nullptr;

// SDL's audio subsystem is started once and never stopped: stopping it waits
// for its device-watching thread, up to a tenth of a second, on every machine
// and at every start without a device. The process ends it.
bool StartAudioSubsystem(std::string& error) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) {
    // A driver asked for after the start (tests choose the silent one) needs a new start.
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    const char* current = SDL_GetCurrentAudioDriver();
    if (!wanted || !current || SDL_strcasecmp(wanted, current) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, bool stopAudioWhenMissing) {
  const MixerLibrary* library = MixerLibrary::Load(error);
  if (!library) return nullptr;
  mix = library;
  if (!StartAudioSubsystem(error)) return nullptr;
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = SDL_GetError();
    // A thread of SDL's, at the lowest priority, would otherwise have to be
    // scheduled before the process can end: on a busy machine that is a slow quit.
    if (stopAudioWhenMissing) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  mix->QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_);
  mix->AllocateChannels(kChannels);
  backend->generation_.assign(kChannels, 0);
  mixerOpen = true;
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  mix->HaltChannel(-1);
  mixerOpen = false;
  mix->CloseAudio();  // the device closes; the subsystem stays for a later open
}

std::shared_ptr<void> SdlAudioBackend::Decode(const uint8_t* data, size_t size, double& seconds, std::string& error) {
  seconds = 0;
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    error = "no sound data";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  Mix_Chunk* chunk = rw ? mix->LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = SDL_GetError();
    return nullptr;
  }
  const int bytesPerFrame = std::max(1, (SDL_AUDIO_BITSIZE(format_) / 8) * std::max(channels_, 1));
  seconds = frequency_ > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency_ : 0;
  // A chunk may only be freed once no channel plays it.
  return std::shared_ptr<void>(chunk, [](void* p) {
    auto* c = static_cast<Mix_Chunk*>(p);
    if (mixerOpen) {
      for (int ch = 0; ch < mix->AllocateChannels(-1); ++ch) {
        if (mix->GetChunk(ch) == c) mix->HaltChannel(ch);
      }
    }
    mix->FreeChunk(c);
  });
}

int SdlAudioBackend::Start(const std::shared_ptr<void>& clip, const std::string& clipName, double seconds, bool loop,
                           float volume) {
  if (!clip) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(clip.get());
  const int channel = mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  if (channel < 0 || channel >= static_cast<int>(generation_.size())) return -1;
  mix->Volume(channel, MixVolume(volume));
  const int generation = ++generation_[channel] & 0x3fffff;
  return generation << kVoiceShift | channel;
}

int SdlAudioBackend::ChannelOf(int voice) const {
  if (voice < 0) return -1;
  const int channel = voice & ((1 << kVoiceShift) - 1);
  if (channel >= static_cast<int>(generation_.size())) return -1;
  if ((generation_[channel] & 0x3fffff) != (voice >> kVoiceShift)) return -1;
  return channel;
}

void SdlAudioBackend::Stop(int voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) mix->HaltChannel(channel);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) mix->Volume(channel, MixVolume(volume));
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && mix->Playing(channel) != 0;
}

void SdlAudioBackend::StopAll() { mix->HaltChannel(-1); }

}  // namespace eng
