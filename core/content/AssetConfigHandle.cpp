/*
 * Loads the documents into static slots and answers lookups by pack name from them. Built-in and
 * CDN copies arrive through web requests in resumable steps, so their lookups find nothing until
 * the matching read has finished; store lookups read the disk themselves on first use. Parsing
 * fills a slot only on success, and a filled slot is not fetched again until Clear. Lookups return
 * pointers into the slots, so a later set of the same store document or a Clear can leave them
 * dangling: copy what must outlive either. The setters change the slot first and then write the
 * whole document.
 */
#include "core/content/AssetConfigHandle.h"

#include <algorithm>
#include <filesystem>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/util/FileUtil.h"
#include "core/util/UtilSet.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "engine/net/WebRequest.h"

std::optional<AssetGameVersions> AssetConfigHandle::AppVersion;
std::optional<AssetGameVersions> AssetConfigHandle::LocalVersion;
std::optional<AssetGameVersions> AssetConfigHandle::RemoteVersion;
std::optional<AssetFileRoot> AssetConfigHandle::AppFileRoot;
std::optional<AssetFileRoot> AssetConfigHandle::LocalFileRoot;
std::optional<AssetFileRoot> AssetConfigHandle::RemoteFileRoot;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AssetConfigHandle");
  return log;
}

// A text that is not a document leaves the copy none: a bad document is no document.
template <class Doc>
bool ParseInto(std::optional<Doc>& slot, const std::string& text, const std::string& from) {
  // Parsed into a local first, so a text that fails halfway leaves no half-filled document in the
  // slot.
  Doc doc;
  std::string error;
  if (!eng::json::FromJson(text, doc, &error)) {
    Log()->error("{} is not a content document, ignored: {}", from, error);
    return false;
  }
  slot = std::move(doc);
  return true;
}

// The address is taken by value because the step keeps its parameters while suspended, and a
// reference to the caller's temporary string would dangle by then. The slot may be a pointer since
// it names a static. The slot is tested only on entry, so two overlapping reads both send a
// request and the later readable answer replaces the earlier.
template <class Doc>
eng::Step ReadBuiltIn(std::optional<Doc>* slot, std::string address, AssetConfigHandle::Action call) {
  if (*slot) {
    if (call) call();
    co_return;
  }
  auto request = eng::WebRequest::Get(UtilSet::GetWWWPath(address));
  co_await eng::WaitFor(request);
  if (!request->Error().empty()) {
    Log()->error("cannot read {}: {}", address, request->Error());
    co_return;
  }
  if (ParseInto(*slot, request->Text(), address) && call) call();
}

// Works like ReadBuiltIn, but with a time limit on the request and with log lines for the question
// and the answer. The two labels are kept as bare pointers across the wait, so pass string
// literals.
template <class Doc>
eng::Step ReadCdn(std::optional<Doc>* slot, std::string address, const char* askLine, const char* gotLine,
                  AssetConfigHandle::Action call) {
  if (*slot) {
    if (call) call();
    co_return;
  }
  Log()->warn("{}{}", askLine, address);
  auto request = eng::WebRequest::Get(address, Global::NET_TIME_OUT);
  co_await eng::WaitFor(request);
  Log()->warn("{}{}", gotLine, eng::LogPreview(request->Text()));
  if (request->IsNetworkError() || request->IsHttpError()) {
    Log()->warn("cannot read {}: {}", address, request->Error());
    co_return;
  }
  if (ParseInto(*slot, request->Text(), address) && call) call();
}

// A failure is not remembered: the slot stays none and the next store lookup tries the disk again.
// Once filled, the slot hides later changes made to the file by other code.
template <class Doc>
void ReadStore(std::optional<Doc>& slot, const std::string& path) {
  if (slot) return;
  // With an error code the existence test does not throw; a path that cannot be examined counts as
  // missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  auto text = FileUtil::ReadFile(path, false);
  if (!text) {
    Log()->error("cannot read {}", path);
    return;
  }
  ParseInto(slot, *text, path);
}

}  // namespace

eng::Step AssetConfigHandle::ReadAPPVersion(Action call) {
  return ReadBuiltIn(&AppVersion, Env::AppAssetVersionPath(), std::move(call));
}

eng::Step AssetConfigHandle::ReadAppFileList(Action call) {
  return ReadBuiltIn(&AppFileRoot, Env::AppAssetListPath(), std::move(call));
}

eng::Step AssetConfigHandle::ReadRemoteVersion(Action call) {
  return ReadCdn(&RemoteVersion, Env::RemoteAssetVersionPath(), "ReadRemoteVersion:", "RemoteVersion:",
                 std::move(call));
}

eng::Step AssetConfigHandle::ReadRemoteFileList(Action call) {
  return ReadCdn(&RemoteFileRoot, Env::RemoteAssetListPath(), "ReadRemoteFileList:", "RemoteFileRoot:",
                 std::move(call));
}

void AssetConfigHandle::ReadLocalVersion() { ReadStore(LocalVersion, Env::LocalAssetVersionPath()); }
void AssetConfigHandle::ReadLocalFileList() { ReadStore(LocalFileRoot, Env::LocalAssetListPath()); }

// Linear search in which the first entry wins if a name occurs twice. Null covers three cases
// alike: no document, a document without the list, and a list without the pack.
const AssetGameVersion* AssetConfigHandle::GetGameVersion(const std::optional<AssetGameVersions>& doc,
                                                          const std::string& gameName) {
  if (!doc || !doc->assetGameVersions) return nullptr;
  for (const auto& entry : *doc->assetGameVersions) {
    if (entry.gameName == gameName) return &entry;
  }
  return nullptr;
}

const AssetGameVersion* AssetConfigHandle::GetAPPVersionInfo(const std::string& gameName) {
  return GetGameVersion(AppVersion, gameName);
}

const AssetGameVersion* AssetConfigHandle::GetLocalVersionInfo(const std::string& gameName) {
  ReadLocalVersion();
  return GetGameVersion(LocalVersion, gameName);
}

const AssetGameVersion* AssetConfigHandle::GetRemoteVersion(const std::string& gameName) {
  return GetGameVersion(RemoteVersion, gameName);
}

// The store entry wins by being present, not by being newer: with store 1.0 and built-in 1.2 the
// answer is 1.0. The built-in entry counts only when the store has none, and only after
// ReadAPPVersion has filled it.
const AssetGameVersion* AssetConfigHandle::GetRuntimeVersionInfo(const std::string& gameName) {
  if (const auto* local = GetLocalVersionInfo(gameName)) return local;
  return GetAPPVersionInfo(gameName);
}

// No value means the CDN document is not loaded; an empty list means it is loaded but marks no
// pack for preload. The entries are copies and stay valid after Clear.
std::optional<std::vector<AssetGameVersion>> AssetConfigHandle::GetPreloadGames() {
  if (!RemoteVersion) return std::nullopt;
  std::vector<AssetGameVersion> games;
  if (RemoteVersion->assetGameVersions) {
    for (const auto& entry : *RemoteVersion->assetGameVersions) {
      if (entry.isPreload) games.push_back(entry);
    }
  }
  return games;
}

const AssetFileNode* AssetConfigHandle::FindNode(const std::optional<AssetFileRoot>& root,
                                                 const std::string& gameName) {
  if (!root || !root->assetNodes) return nullptr;
  for (const auto& node : *root->assetNodes) {
    if (node.gameName == gameName) return &node;
  }
  return nullptr;
}

const AssetFileNode* AssetConfigHandle::GetAppFileList(const std::string& gameName) {
  return FindNode(AppFileRoot, gameName);
}

const AssetFileNode* AssetConfigHandle::GetLocalFileList(const std::string& gameName) {
  ReadLocalFileList();
  return FindNode(LocalFileRoot, gameName);
}

const AssetFileNode* AssetConfigHandle::GetRemoteFileList(const std::string& gameName) {
  return FindNode(RemoteFileRoot, gameName);
}

// Accepts a null node so that the result of a failed pack lookup can be passed straight in. The
// name must match exactly, including case and separators.
const AssetFileInfo* AssetConfigHandle::GetAssetFileInfo(const AssetFileNode* node, const std::string& fileName) {
  if (!node || !node->assetFiles) return nullptr;
  for (const auto& file : *node->assetFiles) {
    if (file.fileName == fileName) return &file;
  }
  return nullptr;
}

// Reads the store file first, so that entries of other packs survive the rewrite. For example,
// with packs a and b stored, setting a to 1.2 writes both back. If writing fails, the slot already
// holds the new value while the file may still hold the old one.
bool AssetConfigHandle::SetLocalVersion(const std::string& gameName, const std::string& version) {
  ReadLocalVersion();
  if (!LocalVersion) {
    AssetGameVersions doc;
    doc.assetGameVersions.emplace();
    if (!version.empty()) doc.assetGameVersions->push_back({gameName, version, false, false});
    LocalVersion = std::move(doc);
  } else {
    if (!LocalVersion->assetGameVersions) LocalVersion->assetGameVersions.emplace();
    auto& entries = *LocalVersion->assetGameVersions;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.gameName == gameName; });
    if (it == entries.end()) {
      if (!version.empty()) entries.push_back({gameName, version, false, false});
    } else if (version.empty()) {
      entries.erase(it);
    } else {
      it->version = version;
    }
  }
  const std::string path = Env::LocalAssetVersionPath();
  if (!FileUtil::CoverFile(path, eng::json::ToJson(*LocalVersion))) {
    Log()->error("cannot write the store version document {}", path);
    return false;
  }
  return true;
}

// Replaces the pack's node whole rather than merging files, so a file absent from the new node is
// no longer listed. Nodes of other packs are kept.
bool AssetConfigHandle::SetLocalAssetFileList(const AssetFileNode& fileNode) {
  ReadLocalFileList();
  if (!LocalFileRoot) {
    AssetFileRoot root;
    root.assetNodes.emplace();
    root.assetNodes->push_back(fileNode);
    LocalFileRoot = std::move(root);
  } else {
    if (!LocalFileRoot->assetNodes) LocalFileRoot->assetNodes.emplace();
    auto& nodes = *LocalFileRoot->assetNodes;
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n.gameName == fileNode.gameName; });
    if (it == nodes.end()) {
      nodes.push_back(fileNode);
    } else {
      *it = fileNode;
    }
  }
  const std::string path = Env::LocalAssetListPath();
  if (!FileUtil::CoverFile(path, eng::json::ToJson(*LocalFileRoot))) {
    Log()->error("cannot write the store file list {}", path);
    return false;
  }
  return true;
}

// Forgets the cached copies only; the store files stay on disk and are read again by the next
// store lookup.
void AssetConfigHandle::Clear() {
  AppVersion.reset();
  LocalVersion.reset();
  RemoteVersion.reset();
  AppFileRoot.reset();
  LocalFileRoot.reset();
  RemoteFileRoot.reset();
}
