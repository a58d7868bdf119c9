#pragma once
// Brings one content pack up to date. At creation it checks the built-in copy
// against the store and unpacks changed files; Update() is the separate path
// that downloads changed files from the content CDN with retry passes. Every
// stage is announced on the message bus with the names of AssetHotDefine.
// Steps run on the thread manager's host. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/content/AssetFileRoot.h"
#include "core/content/AssetUpdaterDownloadInfo.h"
#include "engine/base/Log.h"
#include "engine/step/Step.h"

class AssetUpdater {
 public:
  enum class WorkState { FREE = 0, PAUSE = 1, WORKING = 2 };
  enum UpdateType { RESNONE = 0, RESOPTIONALE = 1, RESFORCE = 2, OPTIONALEDOWNLOADAPP = 3, FORCEDOWNLOADAPP = 4 };
  using Action = std::function<void()>;

  // Throws ArgumentMissingError for an empty name. Starts at once.
  AssetUpdater(std::string gameName, Action onFinish);
  virtual ~AssetUpdater();
  AssetUpdater(const AssetUpdater&) = delete;
  AssetUpdater& operator=(const AssetUpdater&) = delete;

  virtual eng::Step NeedUnPack();
  virtual void UnPack();
  virtual eng::Step UnPack(bool isOverride);
  virtual void Update();
  virtual void OptionalUpdate();
  virtual eng::Step Update(bool isOverride);
  virtual bool NeedDownLoad() const;
  virtual void DownLoad();
  virtual void Stop();
  virtual void Pause();
  virtual void Continue();
  virtual void Finish();

  bool IsWoring() const { return state == WorkState::WORKING; }
  WorkState State() const { return state; }
  const AssetUpdaterDownloadInfo& GetAssetUpdaterDownloadInfo() const { return loadInfo; }
  const std::string& GameName() const { return gameName; }
  bool NeedsUnpack() const { return needUnPack; }
  bool IsSplit() const { return isSplit; }
  int RetriesLeft() const { return m_trydownloadTime; }
  // The update ended with "UPDATE_FAIL".
  bool HasFailed() const { return failed; }

  uint64_t GetUpdateSize() const;
  bool IsExceedSize() const;
  const std::map<std::string, AssetFileInfo>& WaitingDownloads() const { return dicWaitDownload; }

  // The name under which the pack sits in the documents and the store:
  // "mainshell" as it is, other packs through the SDK's pack-name hash.
  static std::string PackFileName(const std::string& gameName);

 private:
  eng::Step CheckDo();
  eng::Step OnUpdate();
  eng::Step UpdateVersion();
  eng::Step DoLoadCDNFiles(std::map<std::string, AssetFileInfo> files);
  eng::Step CopyBuiltInFile(std::string source, std::string target, bool* ok);
  void Fail(const std::string& why);
  void StartStep(eng::Step step);

  std::string gameName;
  WorkState state = WorkState::WORKING;
  bool needUnPack = false;
  bool isSplit = false;
  bool failed = false;
  AssetUpdaterDownloadInfo loadInfo;
  Action onFinish;
  std::map<std::string, AssetFileInfo> dicWaitDownload;
  std::map<std::string, AssetFileInfo> m_dicDownloadFails;
  int m_trydownloadTime = 30;
  eng::Logger log;
};
