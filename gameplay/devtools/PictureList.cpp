/*
 * Digests the files of a folder into a JSON list and counts the colours of one PNG. UpdateJson
 * gathers paths, sorts them, reads and hashes each file, and writes only once the whole list is
 * built. CountColours is independent of it and works on the decoded pixels in memory.
 */
#include "gameplay/devtools/PictureList.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/util/Digest.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/json/JsonBinding.h"

namespace PictureList {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameAssetsCheck");
  return log;
}

}  // namespace

bool UpdateJson(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = "no picture folder " + folder;
    return false;
  }
  Log()->info("Path Exist");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order. Sorting keeps the list stable between runs, which
  // PictureCheck::NeedUpdate relies on when it compares lists place by place.
  std::sort(files.begin(), files.end());
  Log()->info("pic num{}", files.size());
  std::vector<PicInfo> list;
  for (const fs::path& file : files) {
    std::string bytes, why;
    // One unreadable file ends the run before the output is written, so no partial list replaces
    // an earlier one.
    if (!eng::ReadBoundedFile(file.string(), eng::FileCaps::kPicture, bytes, &why)) {
      if (error) *error = "GetMD5HashFromFile() fail,error:" + why;
      return false;
    }
    list.push_back({file.stem().string(), Digest::Md5Hex(bytes)});
  }
  const fs::path parent = fs::absolute(fs::path(folder)).lexically_normal().parent_path();
  const std::string out = ((parent.filename().empty() ? parent.parent_path() : parent) / "data.json").string();
  const std::string text = eng::json::ToJson(list);
  if (!eng::WriteOutputFile(out, text.data(), text.size(), error)) return false;
  Log()->info("UpdateOver");
  return true;
}

std::optional<int> CountColours(const std::string& pngPath, std::string* error) {
  std::string bytes;
  if (!eng::ReadBoundedFile(pngPath, eng::FileCaps::kPicture, bytes, error)) return std::nullopt;
  eng::RgbaImage image;
  if (!eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) {
    return std::nullopt;
  }
  std::set<uint32_t> colours;
  // Each pixel packs into one number, red in the top byte and alpha in the lowest, so two pixels
  // that differ only in alpha count as two colours. The bound i + 3 keeps the read inside the
  // buffer.
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    colours.insert(uint32_t{image.rgba[i]} << 24 | uint32_t{image.rgba[i + 1]} << 16 | uint32_t{image.rgba[i + 2]} << 8 |
                   image.rgba[i + 3]);
  }
  Log()->info("{}", colours.size());
  return static_cast<int>(colours.size());
}

}  // namespace PictureList
