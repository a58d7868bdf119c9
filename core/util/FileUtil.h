#pragma once
// File and folder operations. Files the game rewrites go through a temporary
// file renamed into place, so a crash mid-write leaves the old file whole.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/BoundedFile.h"
#include "engine/step/Step.h"

namespace eng {
class WebRequest;
}

class FileUtil {
 public:
  // Copies one file out of the built-in content folder ("jar:file://...!/assets/x"
  // or a plain path); an unreadable source writes nothing and reports nothing.
  static eng::Step ShearOutFile(std::string source, std::string dest);
  // The local path of a built-in content address, or the text itself when it is a plain path.
  static std::string ResolveAppAddress(const std::string& address);
  static void CreateFolderForFile(const std::string& path);
  // Replaces the file whole with content (UTF-8, no byte-order mark); false when it could not.
  static bool CoverFile(const std::string& path, const std::string& content);
  static bool CoverFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

  static void CopyFolder(const std::string& src, const std::string& dest);
  static void CopyFile(const std::string& src, const std::string& dest);
  static void CopyOneFile(const std::string& src, const std::string& dest);
  static eng::Step ReadOutFile(std::string path, std::function<void(const std::string&)> action);
  // Reads an address and returns the request once it has ended, waiting here.
  // While it waits, transfers settle and the main-thread queue is drained as at
  // the start of a frame (other requests' results arrive early too). The engine
  // clock stands still meanwhile, so the wait is bounded in real time: after
  // timeoutSeconds (<= 0: the network time-out) the request is aborted. None
  // when called off the main thread.
  static std::shared_ptr<eng::WebRequest> DownloadSync(const std::string& path, double timeoutSeconds = 0);
  static void CreateFolder(const std::string& path, bool flag);
  static bool CreateFolder(const std::string& path);
  static void DeleteFolder(const std::string& path);
  static std::unique_ptr<std::ofstream> CreateFile(const std::string& path);
  static void WriteFileFromEnd(const std::string& path, const std::string& content);
  static void WriteFileLineFromEnd(const std::string& path, const std::string& content);
  static void WriteFileCover(const std::string& path, const std::vector<std::string>& lines);
  static void WriteFileCover(const std::string& path, const std::string& content);
  // Reads are of regular files only, documents up to a few MB and byte files up
  // to maxBytes; anything else is refused with a logged reason.
  static std::optional<std::string> ReadFile(const std::string& folder, const std::string& name, bool create);
  static std::optional<std::string> ReadFile(const std::string& path, bool create);
  static std::optional<std::vector<uint8_t>> ReadFileWithByte(const std::string& path,
                                                              uint64_t maxBytes = eng::FileCaps::kBundle);
  static int64_t GetAllFileSize(const std::string& folder);
  static int64_t GetFileSize(const std::string& folder, const std::string& name);
  static bool DeleteFile(const std::string& path);
  // "*" and "?" wildcards on the file name; none when root is missing.
  static std::optional<std::vector<std::string>> GetFilePaths(const std::string& root, const std::string& pattern);
  static std::string GetFileName(const std::string& path);
  static void RenameFile(const std::string& src, const std::string& dest, bool replace);
};
