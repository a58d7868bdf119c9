/*
 * Finds named resources under one content folder and turns them into decoded objects. A load
 * resolves the name to a file, settles which kind that file holds, reads its bytes and passes them
 * to the shared decoder together with a loader for neighbouring pages. The root is shared state
 * behind a mutex and is read afresh at each lookup, so changing it affects later loads. Failures
 * are logged and come back as an empty handle.
 */
#include "engine/assets/BuiltinResources.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/assets/PngCodec.h"
#include "engine/base/AppPaths.h"
#include "engine/base/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}
std::string& RootValue() {
  static std::string root;
  return root;
}

Logger& Log() {
  static Logger log = GetLogger("BuiltinResources");
  return log;
}

const std::vector<std::string>& AnyExtensions() {
  static const std::vector<std::string> ext = {".prefab", ".png", ".json", ".txt", ".bytes", ".svg", ".mp3", ".wav"};
  return ext;
}

// A name never leaves the content folder.
bool IsSafeName(const std::string& name) {
  // An absolute name must be refused because joining it with operator/ would discard the root
  // altogether. A backslash is refused even where the platform's path type takes it as an ordinary
  // character.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

void BuiltinResources::SetRoot(std::string root) {
  std::lock_guard lock(RootMutex());
  RootValue() = std::move(root);
}

std::string BuiltinResources::Root() {
  {
    std::lock_guard lock(RootMutex());
    if (!RootValue().empty()) return RootValue();
  }
  return AppPaths::ContentDir();
}

const std::vector<BuiltinResources::Entry>& BuiltinResources::Registry() {
  static const std::vector<Entry> entries = {
      {"placeholder", AssetKind::Texture, {".png"}},
      {"Splash", AssetKind::Template, {".prefab", ".json"}},
      {"GameAssets1_V4", AssetKind::Text, {".json", ".txt"}},
      {"UnlockAssetInfo_V1", AssetKind::Text, {".json", ".txt"}},
      {"i18n/zh-CN-strings", AssetKind::Text, {".json", ".txt"}},
      {"GameSetupAndroidConfig", AssetKind::Text, {".json"}},
  };
  return entries;
}

std::string BuiltinResources::FindFile(const std::string& name) {
  if (!IsSafeName(name)) return {};
  const fs::path root(Root());
  if (root.empty()) return {};
  // A registered name swaps this general list for its own, so Splash is tried as .prefab and .json
  // but never as .png.
  std::vector<std::string> extensions = AnyExtensions();
  for (const auto& e : Registry()) {
    if (e.name == name) extensions = e.extensions;
  }
  std::error_code ec;
  // A name that already carries a known extension is tried as it stands first; if no such file
  // exists, the extensions are still appended.
  if (AssetKindForFile(name) != AssetKind::Any && fs::is_regular_file(root / name, ec)) return (root / name).string();
  for (const auto& ext : extensions) {
    const fs::path candidate = root / (name + ext);
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::shared_ptr<AssetObject> BuiltinResources::Load(const std::string& name, AssetKind kind) {
  const std::string file = FindFile(name);
  if (file.empty()) {
    Log()->error("built-in resource not found: {}", name);
    return nullptr;
  }
  // The extension gives a first answer, but for a registered name the registry's kind wins.
  AssetKind fileKind = AssetKindForFile(file);
  for (const auto& e : Registry()) {
    if (e.name == name) fileKind = e.kind;
  }
  if (kind != AssetKind::Any && kind != fileKind) {
    Log()->error("built-in resource {} is a {}, not a {}", name, AssetKindName(fileKind), AssetKindName(kind));
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without end-of-file and ends here; an empty file passes and
  // leaves the verdict to the decoder.
  if (!in.good() && !in.eof()) {
    Log()->error("cannot read built-in resource {}", file);
    return nullptr;
  }
  std::string error;
  // An atlas's page is the PNG beside it in the same folder.
  const fs::path folder = fs::path(file).parent_path();
  AssetObject::PageLoader pages = [folder](const std::string& page) -> std::shared_ptr<Texture> {
    std::ifstream pageIn(folder / page, std::ios::binary);
    if (!pageIn) return nullptr;
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(pageIn)), std::istreambuf_iterator<char>());
    return PngCodec::DecodeTexture(png);
  };
  auto object = AssetObject::Decode(name, fileKind, bytes.data(), bytes.size(), &error, pages);
  if (!object) Log()->error("built-in resource {} is unusable: {}", name, error);
  return object;
}

}  // namespace eng
