#pragma once
// A sound the game plays: encoded bytes (from a bundle or a file) decoded by
// the audio backend. Bytes that do not decode give no clip and a logged error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SoundData;

class AudioClip {
 public:
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes);
  static std::shared_ptr<AudioClip> FromSound(const SoundData& sound);

  const std::string& Name() const { return name_; }
  double Seconds() const { return seconds_; }
  // The decoded form for the current backend (decoded again after a switch).
  const std::shared_ptr<void>& Native();

 private:
  AudioClip() = default;
  bool DecodeNow(std::string& error);

  std::string name_;
  std::vector<uint8_t> bytes_;
  std::shared_ptr<void> native_;
  uint64_t serial_ = 0;
  double seconds_ = 0;
};

}  // namespace eng
