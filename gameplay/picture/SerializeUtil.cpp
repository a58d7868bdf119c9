/*
 * Writes protobuf records to disk and reads them back, reporting failure through a bool and an
 * optional reason. Reading by path loads the file under a size cap and hands the bytes to the
 * other ReadData.
 */
#include "gameplay/picture/SerializeUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/BoundedFile.h"

namespace {
// A null error means the caller wants only the bool.
void Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

bool SerializeUtil::WriteData(const std::string& path, const google::protobuf::MessageLite& data, std::string* error) {
  std::string bytes;
  if (!data.SerializeToString(&bytes)) {
    Fail(error, "could not encode the record for " + path);
    return false;
  }
  const std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, since Windows may refuse to rename an
    // open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Fail(error, "could not open " + temp);
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings buffered write errors out before the check below.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      Fail(error, "could not write " + temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    Fail(error, "could not replace " + path + ": " + ec.message());
    return false;
  }
  return true;
}

bool SerializeUtil::ReadData(const std::vector<uint8_t>& bytes, google::protobuf::MessageLite& out,
                             std::string* error) {
  // Parsing clears the message first, so its earlier contents are lost even when this fails.
  if (!out.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    Fail(error, "the bytes are not a valid record");
    return false;
  }
  return true;
}

bool SerializeUtil::ReadData(const std::string& path, google::protobuf::MessageLite& out, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!eng::ReadBoundedFile(path, eng::FileCaps::kPicture, bytes, &why)) {
    Fail(error, why);
    return false;
  }
  return ReadData(bytes, out, error);
}
