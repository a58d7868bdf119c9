/*
 * Puts bytes into place so that a reader of a regular file finds the old content or the new, not a
 * half-written mix. WriteOutputFile picks the route from what stands at the path; both routes end
 * in WriteAllAndClose, which closes the descriptor on success and on failure. Failures go through
 * Fail, which fills the error text if the caller wants one and yields false.
 */
#include "engine/base/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string Reason() { return std::strerror(errno); }

// Writes every byte and closes; false with the reason on the first failure.
bool WriteAllAndClose(int fd, const void* data, size_t size, const std::string& path, std::string* error) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked: of 10, a first call taking 4 leaves done at 4, and
    // the next asks for 6.
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is read before close, which may overwrite errno.
      const std::string why = n < 0 ? Reason() : "nothing was written";
      ::close(fd);
      return Fail(error, "cannot write " + path + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) return Fail(error, "cannot write " + path + ": " + Reason());
  return true;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given");
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(error, "cannot write " + path + ": it is a folder");
    if (!S_ISREG(st.st_mode)) {
      // Renaming over a device or a FIFO would replace it: write into it instead.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) return Fail(error, "cannot write " + path + ": " + Reason());
      return WriteAllAndClose(fd, data, size, path, error);
    }
  }
  // Beside the target, because rename cannot cross file systems.
  const std::string temp = path + ".part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Fail(error, "cannot write " + path + ": " + Reason());
  if (!WriteAllAndClose(fd, data, size, path, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = Reason();
    ::unlink(temp.c_str());
    return Fail(error, "cannot move " + temp + " into place: " + why);
  }
  return true;
}

}  // namespace eng
