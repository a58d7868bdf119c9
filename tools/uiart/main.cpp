// pixolet_uiart: writes the interface's placeholder art (see PlaceholderArt.h).
//   pixolet_uiart --out DIR [--stamp FILE]
// DIR is packed as "Main/Texture/UI"; the stamp lists the files written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "tools/uiart/HomeArt.h"
#include "tools/uiart/PlaceholderArt.h"
#include "tools/uiart/PropArt.h"

namespace fs = std::filesystem;

namespace {

// Writes only when the bytes differ, so the packer sees no change on a rebuild.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Errors from the filesystem calls are not checked here. If the folder cannot be made, the file
  // fails to open and the result is false.
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Returning before the file is opened for writing leaves its modification time alone.
    if (old == bytes) return true;
  }
  fs::create_directories(path.parent_path(), ec);
  // Truncation drops the tail of a longer old file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Collects the file list, lets own art override it, then draws and writes one file at a time.
// Returns 2 for bad arguments and 1 at the first file that fails, leaving the files before it in
// place.
int main(int argc, char** argv) {
  std::string outDir, stamp;
  for (int i = 1; i < argc; ++i) {
    // An option given last without a value fails this test and ends in the usage message.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      outDir = argv[++i];
    } else if (std::strcmp(argv[i], "--stamp") == 0 && i + 1 < argc) {
      stamp = argv[++i];
    } else {
      std::fprintf(stderr, "usage: pixolet_uiart --out DIR [--stamp FILE]\n");
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: pixolet_uiart --out DIR [--stamp FILE]\n");
    return 2;
  }
  std::vector<std::string> written;
  // Own art (props, home) replaces the placeholders of the same paths.
  std::vector<uiart::ArtFile> files = uiart::PlaceholderArt();
  std::vector<uiart::ArtFile> own = uiart::PropArt();
  for (uiart::ArtFile& art : uiart::HomeArt()) own.push_back(std::move(art));
  for (uiart::ArtFile& art : own) {
    // The search covers entries added earlier in this loop too, so of two own files with one path
    // the later wins. A replacement keeps the placeholder's position in the list.
    auto same = std::find_if(files.begin(), files.end(), [&](const uiart::ArtFile& f) { return f.path == art.path; });
    if (same != files.end()) *same = std::move(art);
    else files.push_back(std::move(art));
  }
  for (const uiart::ArtFile& file : files) {
    std::vector<uint8_t> bytes;
    // Pictures are encoded as PNG whatever their extension, so the ".jpg" paths hold PNG data as
    // well. Entries without a draw function have their text written byte for byte.
    if (file.draw) {
      std::string error;
      if (!eng::PngCodec::EncodeTexture(*file.draw(), bytes, &error)) {
        std::fprintf(stderr, "pixolet_uiart: %s: %s\n", file.path.c_str(), error.c_str());
        return 1;
      }
    } else {
      bytes.assign(file.text.begin(), file.text.end());
    }
    if (!WriteIfChanged(fs::path(outDir) / file.path, bytes)) {
      std::fprintf(stderr, "pixolet_uiart: cannot write %s\n", (fs::path(outDir) / file.path).c_str());
      return 1;
    }
    // Unchanged files are listed too, so the stamp names the full set and not just this run's
    // changes.
    written.push_back(file.path);
  }
  std::printf("pixolet_uiart: %zu files in %s\n", written.size(), outDir.c_str());
  if (!stamp.empty()) {
    // Reached only when every file succeeded, so a failed run does not touch an earlier stamp.
    std::ofstream out(stamp, std::ios::trunc);
    for (const auto& f : written) out << f << "\n";
  }
  return 0;
}
