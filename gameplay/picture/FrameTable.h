#pragma once
// The animation frame table "Animation.bin.bytes": one entry per distinct frame
// time in ascending order. The converter turns the text-keyed source table into
// it; two texts of the same time keep the entry met first.
#include <string>

#include "gameplay/picture/PictureRecords.pb.h"

class FrameTable {
 public:
  static constexpr const char* FileName = "Animation.bin.bytes";

  // Keys that are not numbers are skipped with a log line.
  static ProtobufData::pb::PFrameData FromTextKeys(const ProtobufData::pb::PTextFrameData& source);
  // Reads the source bytes, converts and writes the table; false with a reason.
  static bool Convert(const std::vector<uint8_t>& sourceBytes, const std::string& outPath,
                      std::string* error = nullptr);
};
