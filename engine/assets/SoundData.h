#pragma once
// An encoded sound as packed (the audio backend decodes it when it makes a clip).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct SoundData {
  std::string name;
  std::vector<uint8_t> bytes;
};

}  // namespace eng
