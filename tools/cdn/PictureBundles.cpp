/*
 * Collects the pictures of the source folders into a map from id to image file, then packs each
 * into a one-entry bundle and notes it in two JSON documents, which are written after the last
 * bundle. The first failure ends the run: its text goes into the result, ok stays false, and files
 * already put in place remain. The reading helper only returns false, so its caller words the
 * error, while the writing helper fills in the text itself.
 */
#include "tools/cdn/PictureBundles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/util/Digest.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/BundleFile.h"
#include "engine/json/JsonBinding.h"

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWhole(const fs::path& path, const std::string& bytes, std::string& error) {
  // The temporary file lies in the same folder as the target, so the rename stays within one file
  // system. The inner block ends the stream's life, so its buffer is written out before the
  // rename.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// An id is a plain file stem: letters, digits, '_' and '-', so it is a safe store name.
bool PlainId(const std::string& id) {
  // The parameter is unsigned char because std::isalnum is undefined for the negative values a
  // plain char can hold.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

}  // namespace

PictureBundleResult MakePictureBundles(const PictureBundleOptions& options) {
  PictureBundleResult result;
  // id -> image file; a bitmap wins over a vector picture of the same id.
  std::map<std::string, fs::path> images;
  // The folder order decides which file wins: with svg/cat.svg and img/cat.png, images["cat"] is
  // first the svg and is then overwritten by the png.
  for (const char* folder : {"svg", "img"}) {
    std::error_code ec;
    const fs::path dir = fs::path(options.cdnSource) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (!entry.is_regular_file()) continue;
      const fs::path file = entry.path();
      const auto kind = eng::AssetKindForFile(file.filename().string());
      if (kind != eng::AssetKind::Texture && kind != eng::AssetKind::VectorPicture) continue;
      const std::string id = file.stem().string();
      if (!PlainId(id)) {
        result.error = "picture file name '" + file.filename().string() + "' is not a plain id";
        return result;
      }
      images[id] = file;
    }
  }
  if (images.empty()) {
    result.error = "no pictures under " + options.cdnSource;
    return result;
  }
  std::error_code ec;
  // The error code is not looked at here; a folder that could not be made shows up when the first
  // bundle's temporary file cannot be opened.
  fs::create_directories(options.outDir, ec);
  eng::json::Json versions = eng::json::Json::array();
  eng::json::Json nodes = eng::json::Json::array();
  // The map iterates in ascending id order, which gives the sorted order of result.pictures and of
  // both documents.
  for (const auto& [id, image] : images) {
    std::string bytes;
    if (!ReadWhole(image, bytes)) {
      result.error = "cannot read " + image.string();
      return result;
    }
    eng::BundleWriter writer;
    const std::string entryName = image.filename().string();
    writer.Add(entryName, eng::AssetKindForFile(entryName), bytes);
    const std::vector<uint8_t> built = writer.Build();
    const std::string bundle(built.begin(), built.end());
    // The same derived name serves as the file stem and as gameName in both documents, which ties
    // a version entry to its file entry.
    const std::string storeName = Digest::HashedPackName(id, false);
    const std::string fileName = storeName + ".bundle";
    if (!WriteWhole(fs::path(options.outDir) / fileName, bundle, result.error)) return result;
    versions.push_back({{"gameName", storeName}, {"version", options.version}, {"isSplit", false}, {"isPreload", false}});
    // MD5 and size are taken from the finished bundle, the very bytes written above, not from the
    // image inside it.
    nodes.push_back({{"gameName", storeName},
                     {"assetFiles",
                      eng::json::Json::array({{{"fileName", fileName},
                                               {"md5", Digest::Md5Hex(bundle)},
                                               {"size", static_cast<uint64_t>(bundle.size())}}})}});
    result.pictures.push_back(id);
  }
  const eng::json::Json versionDoc = {{"assetGameVersions", versions}};
  const eng::json::Json listDoc = {{"assetNodes", nodes}};
  // Both documents come after the bundles, so a run that fails on a picture leaves earlier
  // documents untouched.
  if (!WriteWhole(fs::path(options.outDir) / "assetVersion.txt", versionDoc.dump(), result.error)) return result;
  if (!WriteWhole(fs::path(options.outDir) / "assetList.txt", listDoc.dump(), result.error)) return result;
  result.ok = true;
  return result;
}
