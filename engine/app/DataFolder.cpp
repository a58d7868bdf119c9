#include "engine/app/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string& error, const std::string& dir, const std::string& why) {
  error = "--data-dir " + dir + ": " + why;
  return false;
}

// The root and the folders the system keeps for itself; a folder inside one
// of those shared ones (/tmp/x) is the user's own and fine.
bool IsSystemFolder(const fs::path& path) {
  static const char* kSystem[] = {"/",     "/bin",  "/boot", "/dev", "/etc",  "/lib", "/lib32", "/lib64", "/libx32",
                                  "/opt",  "/proc", "/run",  "/sbin", "/srv", "/sys", "/tmp",  "/usr",   "/var",
                                  "/home", "/mnt",  "/media", "/var/tmp"};
  const std::string p = path.string();
  for (const char* s : kSystem) {
    if (p == s) return true;
  }
  // Nothing of the player's belongs in the kernel's or the devices' trees.
  for (const char* tree : {"/proc/", "/sys/", "/dev/"}) {
    if (p.rfind(tree, 0) == 0) return true;
  }
  return false;
}

}  // namespace

bool PrepareDataFolder(const std::string& dir, std::string& error) {
  if (dir.empty()) return Fail(error, "''", "an empty name is no folder; give the folder for the player's data");
  struct stat st {};
  const bool exists = ::stat(dir.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(error, dir, std::strerror(errno));
  if (exists && !S_ISDIR(st.st_mode)) return Fail(error, dir, "not a folder");
  std::error_code ec;
  const fs::path absolute = fs::absolute(dir, ec);
  const fs::path resolved = ec ? fs::path(dir) : fs::weakly_canonical(absolute, ec);
  if (IsSystemFolder(ec ? absolute.lexically_normal() : resolved)) {
    return Fail(error, dir, "refusing a system folder for the player's data; give a folder of your own");
  }
  if (!exists) {
    fs::create_directories(dir, ec);
    if (ec) return Fail(error, dir, "cannot create the folder: " + ec.message());
    if (::stat(dir.c_str(), &st) != 0) return Fail(error, dir, std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return Fail(error, dir, "not a folder");
  }
  if (st.st_uid != ::geteuid()) {
    return Fail(error, dir, "the folder belongs to another user (uid " + std::to_string(st.st_uid) +
                                "); give a folder of your own");
  }
  // Permission bits do not tell a read-only file system: try a file.
  const std::string probe = (fs::path(dir) / (".pixolet-write-check-" + std::to_string(::getpid()))).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, dir, std::string("cannot write into the folder: ") + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace eng
