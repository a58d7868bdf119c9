#pragma once
// The silent backend: checks that clips are real sound data, keeps voices for
// as long as their clip would play (real time of the engine clock) and records
// every call, so tests can read what the game asked to hear.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioCall {
  enum class Kind { Start, Stop, Volume, StopAll };
  Kind kind = Kind::Start;
  int voice = -1;
  std::string clip;
  bool loop = false;
  float volume = 1;
};

class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  std::shared_ptr<void> Decode(const uint8_t* data, size_t size, double& seconds, std::string& error) override;
  int Start(const std::shared_ptr<void>& clip, const std::string& clipName, double seconds, bool loop,
            float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void StopAll() override;

  const std::vector<AudioCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // How many voices of that clip were started.
  int StartCount(const std::string& clip) const;
  // Current volume of a voice still playing, or -1.
  float VoiceVolume(int voice) const;

  // Checks the container of encoded sound: RIFF/WAVE with a format and data
  // chunk, an Ogg page, or an MPEG frame (after an optional ID3 tag).
  static bool Probe(const uint8_t* data, size_t size, double& seconds, std::string& error);

 private:
  struct Voice {
    std::string clip;
    double startedAt = 0;
    double seconds = 0;
    bool loop = false;
    float volume = 1;
  };
  std::unordered_map<int, Voice> voices_;
  std::vector<AudioCall> calls_;
  int nextVoice_ = 1;
};

}  // namespace eng
