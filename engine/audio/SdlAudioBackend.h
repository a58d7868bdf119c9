#pragma once
// Sound on the device through SDL2_mixer. Every clip is decoded whole into a
// chunk (our clips are short; the music is a small loop), and each voice is a
// mixer channel.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null with error when there is no audio device; stopAudioWhenMissing also
  // stops SDL's audio then (it waits for SDL's device-watching thread, up to a
  // tenth of a second: only for a worker thread).
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error, bool stopAudioWhenMissing);
  ~SdlAudioBackend() override;

  const char* Name() const override { return "sdl_mixer"; }
  std::shared_ptr<void> Decode(const uint8_t* data, size_t size, double& seconds, std::string& error) override;
  int Start(const std::shared_ptr<void>& clip, const std::string& clipName, double seconds, bool loop,
            float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void StopAll() override;

 private:
  SdlAudioBackend() = default;
  int ChannelOf(int voice) const;

  std::vector<int> generation_;  // per channel: tells a reused channel from its old voice
  int frequency_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
};

}  // namespace eng
