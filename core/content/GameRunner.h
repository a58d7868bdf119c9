#pragma once
// One registered content pack: its store folder, its installed version and
// whether it must be loaded or downloaded. Main thread only.
#include <string>

#include "core/content/ContentVersion.h"

class GameRunner {
 public:
  explicit GameRunner(std::string gameName);

  std::string GameName;
  ContentVersion GameVersion;  // the installed version, refreshed by GetVersion

  // Env::StorePath() + GameName.
  std::string GamePath() const;

  // The store entry's version; "0.0.0.0" without an entry or with a bad one.
  void GetVersion();
  // The given version is greater than the installed one (false for a bad text).
  bool CheckVersion(const std::string& version) const;
  // Records a greater version in the store; a lower or equal one changes nothing.
  void UpdateVersion(const std::string& version);
  bool NeedLoad();
  // Needs the CDN documents loaded by the caller.
  bool NeedDownload();
  bool IsLoading() const;
  // Deletes the pack's store folder and its store version entry.
  void UnLoad();

  bool HasCheckedFiles() const { return m_hasCheckFiles; }

 private:
  bool m_hasCheckFiles = false;
};
