#pragma once
// What plays sound: decoded clips started as voices. One backend drives the
// device (SDL2_mixer); the null backend plays nothing, records every call and
// runs where there is no device, with --headless and in tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;

  // Decodes encoded bytes (WAV, OGG, MP3: told apart by content, not by name).
  // Empty with error when they are no sound; seconds is the clip's length.
  virtual std::shared_ptr<void> Decode(const uint8_t* data, size_t size, double& seconds, std::string& error) = 0;

  // Starts a decoded clip; a voice id, or -1 when nothing could play it.
  virtual int Start(const std::shared_ptr<void>& clip, const std::string& clipName, double seconds, bool loop,
                    float volume) = 0;
  // Voice ids of ended voices are ignored.
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void StopAll() = 0;
};

}  // namespace eng
