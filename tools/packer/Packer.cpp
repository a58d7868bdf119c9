/*
 * Turns folders of source files into bundles on disk. Files are listed, sorted, read and
 * validated, then grouped by folder; strings in templates and materials that match a packed path
 * become dependencies between bundles. Content bundles are written first, then the asset map, then
 * the dependency manifest, and after that stale bundles are deleted. The first failure ends the
 * run with its message in the result, and bundles written before it stay on disk.
 */
#include "tools/packer/Packer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/AssetKind.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/json/JsonBinding.h"

namespace fs = std::filesystem;

namespace {

// Put before each path in the asset map, and stripped from JSON strings before they are looked up
// as paths.
constexpr const char* kAssetBase = "Assets/OutResources/";

struct SourceAsset {
  std::string relPath;  // below the source folder, "/" separators
  std::string fileName;
  eng::AssetKind kind = eng::AssetKind::Any;
  std::vector<uint8_t> bytes;
  std::string bundle;
  std::string sourceFile;
};

std::string Lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string WithoutExtension(const std::string& path) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name: "a.b/c" stays whole, while "a/b.png"
  // becomes "a/b".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes only when the bytes differ, so unchanged bundles keep their time stamps.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::vector<uint8_t> old;
  std::error_code ec;
  if (fs::exists(path, ec) && ReadFile(path, old) && old == bytes) return true;
  fs::create_directories(path.parent_path(), ec);
  // The new bytes go to a temporary file in the same folder, so the old bundle stays in place
  // until the rename. The stream's scope ends before that, which closes the file first.
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Walks arrays and objects to any depth. Iterating an object visits its values, so strings used as
// keys are not collected.
void CollectStrings(const eng::json::Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_structured()) {
    for (const auto& item : j) CollectStrings(item, out);
  }
}

bool Validate(const SourceAsset& asset, std::string& error) {
  switch (asset.kind) {
    case eng::AssetKind::Texture: {
      eng::RgbaImage image;
      // The decoded picture is thrown away; decoding serves as the test, so a PNG that fails it
      // stops the packing instead of going into a bundle.
      if (!eng::PngCodec::Decode(asset.bytes.data(), asset.bytes.size(), image, &error)) return false;
      return true;
    }
    case eng::AssetKind::Template:
    case eng::AssetKind::Material:
    case eng::AssetKind::Shader: {
      // With exceptions turned off, malformed text gives a discarded value, which the next test
      // catches.
      auto doc = eng::json::Json::parse(asset.bytes.begin(), asset.bytes.end(), nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
      }
      return true;
    }
    case eng::AssetKind::SpriteAtlas: {
      // The page must lie beside the atlas, so both land in one bundle.
      auto doc = eng::json::Json::parse(asset.bytes.begin(), asset.bytes.end(), nullptr, false);
      // The order counts: the type and contains tests come before doc["page"], because operator[]
      // would insert a missing key.
      if (doc.is_discarded() || !doc.is_object() || !doc.contains("page") || !doc["page"].is_string() ||
          !doc.contains("sprites") || !doc["sprites"].is_array()) {
        error = "a sprite atlas needs a \"page\" name and a \"sprites\" list";
        return false;
      }
      const std::string page = doc["page"].get<std::string>();
      if (!eng::IsPlainFileName(page) || !fs::is_regular_file(fs::path(asset.sourceFile).parent_path() / page)) {
        error = "the atlas page " + page + " is not a file beside it";
        return false;
      }
      return true;
    }
    default: return true;
  }
}

}  // namespace

PackResult PackContent(const PackOptions& options) {
  PackResult result;
  const fs::path source(options.sourceDir);
  const fs::path out(options.outDir);
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    result.error = "source folder " + source.string() + " does not exist";
    return result;
  }

  // Gather, in a stable order: (file, path below the pack).
  std::vector<SourceAsset> assets;
  std::vector<std::pair<fs::path, std::string>> files;
  // The main folder has an empty prefix, so its files keep their own relative paths.
  std::vector<std::pair<fs::path, std::string>> roots = {{source, ""}};
  for (const auto& [dir, prefix] : options.extraSources) {
    if (!fs::is_directory(dir, ec)) {
      result.error = "source folder " + dir + " does not exist";
      return result;
    }
    // Trailing slashes are dropped and one is added back, so "Main/Audio" and "Main/Audio/" give
    // the same paths. An empty prefix merges the folder into the pack's root.
    std::string p = prefix;
    while (!p.empty() && p.back() == '/') p.pop_back();
    roots.push_back({fs::path(dir), p.empty() ? p : p + "/"});
  }
  for (const auto& [root, prefix] : roots) {
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file()) files.push_back({it->path(), prefix + fs::relative(it->path(), root).generic_string()});
    }
    if (ec) {
      result.error = "cannot list " + root.string() + ": " + ec.message();
      return result;
    }
  }
  // Sorting by packed path makes bundle contents and the asset map independent of the order in
  // which the file system lists files.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::set<std::string> seenPaths;
  for (const auto& [file, rel] : files) {
    SourceAsset asset;
    asset.relPath = rel;
    if (!seenPaths.insert(rel).second) {
      result.error = rel + " comes from two source folders";
      return result;
    }
    asset.fileName = file.filename().string();
    asset.sourceFile = file.string();
    if (asset.fileName.empty() || asset.fileName.front() == '.') continue;
    if (!ReadFile(file, asset.bytes)) {
      result.error = "cannot read " + file.string();
      return result;
    }
    // Points into asset.bytes, so it must not be used after the asset is moved into the list
    // below.
    std::string_view lead(reinterpret_cast<const char*>(asset.bytes.data()), std::min<size_t>(asset.bytes.size(), 64));
    asset.kind = eng::AssetKindForContent(asset.fileName, lead);
    if (asset.kind == eng::AssetKind::Any) {
      if (options.verbose) std::printf("packer: skipping %s (not a packed kind)\n", asset.relPath.c_str());
      continue;
    }
    std::string why;
    if (!Validate(asset, why)) {
      result.error = asset.relPath + ": " + why;
      return result;
    }
    const auto slash = asset.relPath.rfind('/');
    // For pack "mainshell", "Main/Audio/a.wav" gives folder "main/audio" and bundle
    // "mainshell/main/audio.bundle". Folders that differ only in case share a bundle.
    const std::string folder = slash == std::string::npos ? options.pack : Lower(asset.relPath.substr(0, slash));
    asset.bundle = options.pack + "/" + folder + ".bundle";
    assets.push_back(std::move(asset));
  }

  // Bundle contents and dependencies.
  std::map<std::string, std::vector<const SourceAsset*>> bundles;
  std::map<std::string, std::string> bundleOfPath;  // path below the pack, with and without extension
  // The bundle lists keep pointers into assets, so nothing may be added to that vector from here
  // on.
  for (const auto& a : assets) {
    bundles[a.bundle].push_back(&a);
    bundleOfPath[a.relPath] = a.bundle;
    // emplace keeps an existing entry, so a file whose full path equals another's path without
    // extension is not displaced. Two files that differ only in extension share the entry of the
    // first.
    bundleOfPath.emplace(WithoutExtension(a.relPath), a.bundle);
  }
  eng::BundleManifest manifest;
  for (const auto& [bundle, list] : bundles) {
    std::set<std::string> deps;
    for (const SourceAsset* a : list) {
      if (a->kind != eng::AssetKind::Template && a->kind != eng::AssetKind::Material) continue;
      auto doc = eng::json::Json::parse(a->bytes.begin(), a->bytes.end(), nullptr, false);
      std::vector<std::string> strings;
      CollectStrings(doc, strings);
      for (auto s : strings) {
        if (s.rfind(kAssetBase, 0) == 0) s = s.substr(std::char_traits<char>::length(kAssetBase));
        // Strings that match no packed path are ignored, as is the bundle's own name; the set
        // drops repeats and keeps the list sorted.
        auto it = bundleOfPath.find(s);
        if (it != bundleOfPath.end() && it->second != bundle) deps.insert(it->second);
      }
    }
    manifest.Add(bundle, std::vector<std::string>(deps.begin(), deps.end()));
  }
  const std::string manifestBundle = options.pack + "/manifest.bundle";
  manifest.Add(manifestBundle, {});

  // The asset map.
  std::string map;
  for (const auto& [bundle, list] : bundles) {
    map += bundle + ":\n";
    for (const SourceAsset* a : list) map += "\t" + std::string(kAssetBase) + a->relPath + "\n";
  }

  std::set<std::string> written;
  // Records a bundle even when its bytes were unchanged, since the stale check below deletes what
  // is missing from written.
  auto emit = [&](const std::string& rel, const eng::BundleWriter& writer) {
    std::string error;
    if (!WriteIfChanged(out / rel, writer.Build(), error)) {
      result.error = error;
      return false;
    }
    written.insert(rel);
    result.writtenFiles.push_back(rel);
    return true;
  };
  for (const auto& [bundle, list] : bundles) {
    eng::BundleWriter writer;
    for (const SourceAsset* a : list) writer.Add(a->fileName, a->kind, a->bytes);
    if (!emit(bundle, writer)) return result;
  }
  {
    eng::BundleWriter writer;
    writer.Add("Manifest.txt", eng::AssetKind::Text, map);
    if (!emit(manifestBundle, writer)) return result;
  }
  {
    eng::BundleWriter writer;
    writer.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
    if (!emit("bundles", writer)) return result;
  }

  // Bundles of folders that no longer exist would otherwise linger in the pack.
  const fs::path packOut = out / options.pack;
  // Paths are gathered first and removed after the walk, so the iterator never moves over a folder
  // that is changing.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(packOut, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".bundle") continue;
    const std::string rel = fs::relative(it->path(), out).generic_string();
    if (!written.count(rel)) stale.push_back(it->path());
  }
  for (const auto& p : stale) {
    fs::remove(p, ec);
    if (options.verbose) std::printf("packer: removed stale %s\n", p.string().c_str());
  }

  result.assetCount = assets.size();
  // Counts content bundles; the asset map and the dependency manifest are not included.
  result.bundleCount = bundles.size();
  result.ok = true;
  return result;
}
