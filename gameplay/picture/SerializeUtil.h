#pragma once
// Records to and from the protocol-buffers wire format. A failure is handed
// back as false with a reason; files are replaced whole (written beside and
// renamed over), so a shorter record never leaves old bytes behind.
#include <cstdint>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

class SerializeUtil {
 public:
  static bool WriteData(const std::string& path, const google::protobuf::MessageLite& data,
                        std::string* error = nullptr);
  static bool ReadData(const std::vector<uint8_t>& bytes, google::protobuf::MessageLite& out,
                       std::string* error = nullptr);
  static bool ReadData(const std::string& path, google::protobuf::MessageLite& out, std::string* error = nullptr);
};
