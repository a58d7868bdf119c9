#pragma once
// The six content documents: the built-in (app), store and CDN copies of the
// version document and of the file list. Each copy is read on demand and cached
// for the process; only the store copies are ever written, always whole and
// through a temporary file renamed into place. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "core/content/AssetFileRoot.h"
#include "core/content/AssetGameVersions.h"
#include "engine/step/Step.h"

class AssetConfigHandle {
 public:
  using Action = std::function<void()>;

  // Resumable reads started on the caller's host. A loaded copy calls back at
  // once; a failed or unreadable read leaves the copy none and skips the callback.
  static eng::Step ReadAPPVersion(Action call);
  static eng::Step ReadAppFileList(Action call);
  static eng::Step ReadRemoteVersion(Action call);
  static eng::Step ReadRemoteFileList(Action call);
  // Synchronous store reads; a missing or corrupt file leaves the copy none.
  static void ReadLocalVersion();
  static void ReadLocalFileList();

  static const AssetGameVersion* GetAPPVersionInfo(const std::string& gameName);
  static const AssetGameVersion* GetLocalVersionInfo(const std::string& gameName);
  static const AssetGameVersion* GetRemoteVersion(const std::string& gameName);
  static const AssetGameVersion* GetRuntimeVersionInfo(const std::string& gameName);
  static const AssetGameVersion* GetGameVersion(const std::optional<AssetGameVersions>& doc,
                                                const std::string& gameName);
  static std::optional<std::vector<AssetGameVersion>> GetPreloadGames();
  static const AssetFileNode* GetAppFileList(const std::string& gameName);
  static const AssetFileNode* GetLocalFileList(const std::string& gameName);
  static const AssetFileNode* GetRemoteFileList(const std::string& gameName);
  static const AssetFileInfo* GetAssetFileInfo(const AssetFileNode* node, const std::string& fileName);

  // Set, replace (keeping the flags) or, with an empty version, remove the
  // pack's store entry, then rewrite the store file. False when the file could
  // not be written.
  static bool SetLocalVersion(const std::string& gameName, const std::string& version);
  static bool SetLocalAssetFileList(const AssetFileNode& fileNode);
  static void Clear();

  static std::optional<AssetGameVersions> AppVersion, LocalVersion, RemoteVersion;
  static std::optional<AssetFileRoot> AppFileRoot, LocalFileRoot, RemoteFileRoot;

 private:
  static const AssetFileNode* FindNode(const std::optional<AssetFileRoot>& root, const std::string& gameName);
};
