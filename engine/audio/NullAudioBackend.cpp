/*
 * Stands in for a sound device: it checks encoded bytes by their container and tracks voices on
 * the engine clock without playing anything. Decode runs Probe, which hands RIFF files to
 * ProbeWave, and returns a placeholder clip that Start needs to be non-null. Start files a voice
 * in voices_ under a new id; the other calls look it up there, and an unknown id does nothing.
 * Starting, stopping and volume changes also append to calls_, which outlives the voices.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Clock.h"

namespace eng {
namespace {

// The top byte is widened to unsigned before the shift, because as an int a value of 0x80 or more
// would move into the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks from byte 12, past the RIFF header that Probe has already matched. The format
// chunk must come before the data chunk, since the length in seconds is worked out from its byte
// rate.
bool ProbeWave(const uint8_t* data, size_t size, double& seconds, std::string& error) {
  size_t at = 12;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  while (at + 8 <= size) {
    const uint32_t chunk = Le32(data + at + 4);
    const uint8_t* body = data + at + 8;
    const size_t room = size - at - 8;
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      // A format chunk too short to read its 16 bytes ends the walk, so the error after the loop
      // reports it as missing unless an earlier one was accepted.
      if (chunk < 16 || room < 16) break;
      const uint16_t format = Le16(body);
      const uint16_t channels = Le16(body + 2);
      const uint32_t rate = Le32(body + 4);
      byteRate = Le32(body + 8);
      const uint16_t bits = Le16(body + 14);
      if ((format != 1 && format != 3) || channels == 0 || channels > 8 || rate < 1000 || rate > 192000 ||
          (bits != 8 && bits != 16 && bits != 24 && bits != 32) || byteRate == 0) {
        error = "unsupported WAV format";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = "WAV data before its format";
        return false;
      }
      if (chunk > room) {
        error = "WAV data is cut short";
        return false;
      }
      // byteRate cannot be zero here, as the format check refused that. 176400 bytes at 88200
      // bytes per second give 2 seconds.
      seconds = static_cast<double>(chunk) / byteRate;
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14. An empty
    // chunk still moves on by 8, so the walk ends.
    at += 8 + static_cast<size_t>(chunk) + (chunk & 1);
  }
  error = haveFormat ? "WAV without data" : "WAV without a format";
  return false;
}

}  // namespace

bool NullAudioBackend::Probe(const uint8_t* data, size_t size, double& seconds, std::string& error) {
  seconds = 0;
  if (!data || size < 12) {
    error = "too short to be a sound";
    return false;
  }
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
    return ProbeWave(data, size, seconds, error);
  }
  // An Ogg sound passes on its first four bytes and leaves seconds at 0, as an MPEG one does
  // below.
  if (std::memcmp(data, "OggS", 4) == 0) return true;
  size_t at = 0;
  if (std::memcmp(data, "ID3", 3) == 0 && size >= 10) {
    // The tag length holds seven bits per byte and leaves out its own 10-byte header: bytes 0, 0,
    // 2, 1 mean 2 * 128 + 1 = 257, so the sound is looked for at 267.
    at = 10 + ((data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 | (data[8] & 0x7f) << 7 | (data[9] & 0x7f));
  }
  // A frame starts with eleven set bits. The size test also refuses a tag whose length points past
  // the end.
  if (at + 2 <= size && data[at] == 0xff && (data[at + 1] & 0xe0) == 0xe0) return true;
  error = "not a WAV, Ogg or MPEG sound";
  return false;
}

std::shared_ptr<void> NullAudioBackend::Decode(const uint8_t* data, size_t size, double& seconds,
                                               std::string& error) {
  if (!Probe(data, size, seconds, error)) return nullptr;
  return std::make_shared<int>(0);  // nothing to hold: the clip keeps its bytes
}

int NullAudioBackend::Start(const std::shared_ptr<void>& clip, const std::string& clipName, double seconds,
                            bool loop, float volume) {
  if (!clip) return -1;
  // StopAll does not reset this counter, so an id kept from before it does not name a later voice.
  const int voice = nextVoice_++;
  voices_[voice] = Voice{clipName, Clock::Get().UnscaledTime(), seconds, loop, volume};
  calls_.push_back(AudioCall{AudioCall::Kind::Start, voice, clipName, loop, volume});
  return voice;
}

void NullAudioBackend::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Recorded before the erase, because the entry is read through the iterator.
  calls_.push_back(AudioCall{AudioCall::Kind::Stop, voice, it->second.clip, it->second.loop, it->second.volume});
  voices_.erase(it);
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  calls_.push_back(AudioCall{AudioCall::Kind::Volume, voice, it->second.clip, it->second.loop, volume});
}

// A voice that has run out stays in voices_ until it is stopped, so the time decides: started at
// 2.0 with 1.5 seconds, it plays until just before 3.5. A looping voice has no end.
bool NullAudioBackend::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  return v.loop || Clock::Get().UnscaledTime() < v.startedAt + v.seconds;
}

void NullAudioBackend::StopAll() {
  voices_.clear();
  // One entry with voice -1 stands for the whole sweep, and is written even when no voice was
  // left.
  calls_.push_back(AudioCall{AudioCall::Kind::StopAll, -1, "", false, 0});
}

int NullAudioBackend::StartCount(const std::string& clip) const {
  // Counts the recorded calls, not the live voices: stopped voices still count, and ClearCalls
  // brings the count back to 0.
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
    return c.kind == AudioCall::Kind::Start && c.clip == clip;
  }));
}

float NullAudioBackend::VoiceVolume(int voice) const {
  auto it = voices_.find(voice);
  return (it == voices_.end() || !IsPlaying(voice)) ? -1.0f : it->second.volume;
}

}  // namespace eng
