/*
 * Carries out file work on std::filesystem, mostly reporting failure by return value or log line
 * instead of throwing. Whole-file writes meet in WriteWhole, which fills a temporary file and
 * renames it over the target; reads meet in eng::ReadBoundedFile, which is given a size cap.
 * DownloadSync stands apart: it blocks the main thread while pumping the transport and the
 * thread's queue.
 */
#include "core/util/FileUtil.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include <unistd.h>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"

namespace fs = std::filesystem;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("FileUtil");
  return log;
}

bool WildcardMatch(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  // A star first tries to match nothing, then swallows one more character and tries again; "*.txt"
  // on "a.txt" succeeds once the star has taken "a".
  if (*pattern == '*') return WildcardMatch(pattern + 1, text) || (*text && WildcardMatch(pattern, text + 1));
  if (*text && (*pattern == '?' || *pattern == *text)) return WildcardMatch(pattern + 1, text + 1);
  return false;
}

// Returns true only after the rename. On a failed write or rename the temporary file is removed
// and the old target is left as it was.
bool WriteWhole(const std::string& path, const char* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  fs::path target(path);
  fs::path temp = target;
  // Process id and counter keep two writers of one target off each other's temporary file;
  // extending the target's own path keeps both in one folder, where a rename can replace the file
  // in one step.
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log()->error("cannot write {}", temp.string());
      return false;
    }
    out.write(data, static_cast<std::streamsize>(size));
    // Buffered data may fail only when it reaches the file, so flush before testing the stream.
    out.flush();
    if (!out) {
      Log()->error("cannot write {}", temp.string());
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  // The block above has closed the stream, so the file is complete before it takes the target's
  // name.
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    Log()->error("cannot replace {}: {}", path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// A regular file of at most maxBytes, else none with the reason logged.
std::optional<std::string> ReadText(const std::string& path, uint64_t maxBytes) {
  std::string text, why;
  if (!eng::ReadBoundedFile(path, maxBytes, text, &why)) {
    Log()->error("ReadFile failed: {}", why);
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::string FileUtil::ResolveAppAddress(const std::string& address) {
  static const std::string scheme = "jar:file://";
  if (address.rfind(scheme, 0) != 0) return address;
  size_t bang = address.find("!/assets/");
  if (bang == std::string::npos) return address.substr(scheme.size());
  std::string folder = address.substr(scheme.size(), bang - scheme.size());
  return folder + "/" + address.substr(bang + 9);
}

// The strings are taken by value so that the coroutine owns them; references could dangle once the
// caller has returned.
eng::Step FileUtil::ShearOutFile(std::string source, std::string dest) {
  auto bytes = ReadFileWithByte(ResolveAppAddress(source), eng::FileCaps::kBundle);
  if (bytes) CoverFileBytes(dest, *bytes);
  co_return;
}

// The action runs only after a successful read, so a caller waiting for it hears nothing on
// failure.
eng::Step FileUtil::ReadOutFile(std::string path, std::function<void(const std::string&)> action) {
  auto text = ReadText(ResolveAppAddress(path), eng::FileCaps::kDocument);
  if (text && action) action(*text);
  co_return;
}

std::shared_ptr<eng::WebRequest> FileUtil::DownloadSync(const std::string& path, double timeoutSeconds) {
  if (!eng::MainThread::IsCurrent()) {
    Log()->error("DownloadSync of {} refused off the main thread", path);
    return nullptr;
  }
  if (timeoutSeconds <= 0) timeoutSeconds = Global::NET_TIME_OUT;
  auto request = eng::WebRequest::Get(path, timeoutSeconds);
  // A steady clock is not moved by changes to the system time, so the limit holds in real seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!request->IsDone()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      Log()->warn("DownloadSync of {} gave up after {} s", path, timeoutSeconds);
      request->Abort();
      break;
    }
    // This loop occupies the main thread, so work queued for that thread has to be drained here;
    // the deadline is tested again on the next turn.
    eng::HttpTransport::Get().WaitIdle(0.01);
    eng::MainThread::Drain();
  }
  // An aborted request is returned as well, so a non-null result does not mean the download
  // succeeded.
  return request;
}

void FileUtil::CreateFolderForFile(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  // A bare file name has an empty parent and needs no folder.
  if (!folder.empty() && !fs::exists(folder, ec)) fs::create_directories(folder, ec);
}

bool FileUtil::CoverFile(const std::string& path, const std::string& content) {
  return WriteWhole(path, content.data(), content.size());
}

bool FileUtil::CoverFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Copies this level's files, then calls itself for each subfolder. Files that exist only in dest
// stay, and a missing src is created empty instead of being reported.
void FileUtil::CopyFolder(const std::string& src, const std::string& dest) {
  std::error_code ec;
  fs::create_directories(src, ec);
  fs::create_directories(dest, ec);
  CopyFile(src, dest);
  for (const auto& entry : fs::directory_iterator(src, ec)) {
    if (entry.is_directory()) CopyFolder(entry.path().string(), (fs::path(dest) / entry.path().filename()).string());
  }
}

// Both arguments are folders: the regular files directly in src are copied, subfolders are not.
// dest must already exist, because copy_file creates no folders.
void FileUtil::CopyFile(const std::string& src, const std::string& dest) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(src, ec)) {
    if (entry.is_regular_file()) CopyOneFile(entry.path().string(), dest);
  }
}

void FileUtil::CopyOneFile(const std::string& src, const std::string& dest) {
  std::error_code ec;
  fs::copy_file(src, fs::path(dest) / fs::path(src).filename(), fs::copy_options::overwrite_existing, ec);
  if (ec) Log()->error("cannot copy {} into {}: {}", src, dest, ec.message());
}

// Deletes whatever stands at path, with everything below it, before making an empty folder. The
// one-argument overload refuses an existing path instead.
void FileUtil::CreateFolder(const std::string& path, bool flag) {
  std::error_code ec;
  fs::remove_all(path, ec);
  fs::create_directories(path, ec);
}

bool FileUtil::CreateFolder(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    Log()->error("CreateFolder failed: folder is exists");
    return false;
  }
  return fs::create_directories(path, ec);
}

void FileUtil::DeleteFolder(const std::string& path) {
  std::error_code ec;
  // A plain file at this path is left alone.
  if (fs::is_directory(path, ec)) fs::remove_all(path, ec);
}

// The caller owns the open stream; null means the path already exists or could not be opened.
std::unique_ptr<std::ofstream> FileUtil::CreateFile(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    Log()->error("CreateFile failed: File is exists");
    return nullptr;
  }
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary);
  return *out ? std::move(out) : nullptr;
}

// Appends in place without the temporary file, and creates the file if it is missing.
void FileUtil::WriteFileFromEnd(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << content;
}

void FileUtil::WriteFileLineFromEnd(const std::string& path, const std::string& content) {
  CoverFile(path, content + "\n");
}

void FileUtil::WriteFileCover(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its newline too: {"a", "b"} is stored as "a\nb\n", and an empty list leaves
  // an empty file.
  for (const auto& line : lines) text += line + "\n";
  CoverFile(path, text);
}

void FileUtil::WriteFileCover(const std::string& path, const std::string& content) {
  WriteFileCover(path, std::vector<std::string>{content});
}

std::optional<std::string> FileUtil::ReadFile(const std::string& folder, const std::string& name, bool create) {
  return ReadFile((fs::path(folder) / name).string(), create);
}

std::optional<std::string> FileUtil::ReadFile(const std::string& path, bool create) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and goes to the
  // normal read instead of having its target created.
  if (create && !fs::exists(fs::symlink_status(path, ec))) {
    CreateFolderForFile(path);
    std::ofstream touch(path, std::ios::binary);
    return std::string();
  }
  return ReadText(path, eng::FileCaps::kDocument);
}

std::optional<std::vector<uint8_t>> FileUtil::ReadFileWithByte(const std::string& path, uint64_t maxBytes) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!eng::ReadBoundedFile(path, maxBytes, bytes, &why)) {
    Log()->error("ReadFile failed: {}", why);
    return std::nullopt;
  }
  return bytes;
}

int64_t FileUtil::GetAllFileSize(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  int64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    // Sizes are cut to whole units of 1024 bytes per file before adding: files of 1500 and 900
    // bytes add 1 and 0.
    if (entry.is_regular_file(ec)) total += static_cast<int64_t>(entry.file_size(ec) / 1024);
  }
  return total;
}

int64_t FileUtil::GetFileSize(const std::string& folder, const std::string& name) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  auto size = fs::file_size(fs::path(folder) / name, ec);
  // Also in units of 1024 bytes, so 0 can mean a small file as well as a missing one.
  return ec ? 0 : static_cast<int64_t>(size / 1024);
}

bool FileUtil::DeleteFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

std::optional<std::vector<std::string>> FileUtil::GetFilePaths(const std::string& root, const std::string& pattern) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return std::nullopt;
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
    // Searches all levels below root, but the pattern sees only the file name, never its folders.
    if (entry.is_regular_file(ec) && WildcardMatch(pattern.c_str(), entry.path().filename().string().c_str())) {
      paths.push_back(entry.path().string());
    }
  }
  return paths;
}

// Drops the folder and the last extension only: "a/b.tar.gz" gives "b.tar".
std::string FileUtil::GetFileName(const std::string& path) { return fs::path(path).stem().string(); }

void FileUtil::RenameFile(const std::string& src, const std::string& dest, bool replace) {
  std::error_code ec;
  if (fs::exists(dest, ec)) {
    // Without replace, an existing dest wins: nothing moves and nothing is logged.
    if (!replace) return;
    fs::remove(dest, ec);
  }
  fs::rename(src, dest, ec);
  if (ec) Log()->error("cannot move {} to {}: {}", src, dest, ec.message());
}
