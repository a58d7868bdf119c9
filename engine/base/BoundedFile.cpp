/*
 * Reads a regular file whole into a vector or string, or checks its size, under a byte cap. Both
 * ReadBoundedFile overloads go through ReadInto; it and CheckBoundedFile share Refusal, so they
 * turn files down for the same reasons. Failures pass through Fail, which fills the optional error
 * text and returns false.
 */
#include "engine/base/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string Bytes(uint64_t n) {
  // Whole mebibytes are shortened: 67108864 becomes "64 MiB", while 5000 stays "5000 bytes".
  if (n >= (1ull << 20) && n % (1ull << 20) == 0) return std::to_string(n >> 20) + " MiB";
  return std::to_string(n) + " bytes";
}

// Why a file of that mode and size is refused; empty when it is fine.
std::string Refusal(const std::string& path, const struct stat& st, uint64_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file (a FIFO, a device or a socket)";
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > maxBytes) return path + " is " + Bytes(size) + ", over the limit of " + Bytes(maxBytes);
  return {};
}

// Closes the descriptor on each way out of ReadInto. Copying is deleted so that two owners cannot
// close the same number.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

template <class Buffer>
bool ReadInto(const std::string& path, uint64_t maxBytes, Buffer& out, std::string* error) {
  // Non-blocking so that opening a FIFO returns at once; fstat then refuses it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) return Fail(error, "cannot open " + path + ": " + std::strerror(errno));
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the file read even if the path
  // is replaced meanwhile.
  if (::fstat(fd.Get(), &st) != 0) return Fail(error, "cannot read " + path + ": " + std::strerror(errno));
  if (std::string why = Refusal(path, st, maxBytes); !why.empty()) return Fail(error, why);
  // Filled apart from out, which is left as it was when the read fails.
  Buffer bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  for (;;) {
    // The file may have grown since fstat (or, like /proc files, report no size):
    // read on, up to one byte past the cap to tell.
    if (have == bytes.size()) {
      if (have > maxBytes) return Fail(error, path + " grew over the limit of " + Bytes(maxBytes) + " while read");
      // A file reporting size 0 gets 4096 bytes, then 8192, and so on up to maxBytes + 1. As have
      // is at most maxBytes here, the buffer always gains room; a read of zero bytes would look
      // like the end of the file.
      const uint64_t grown = std::max<uint64_t>(4096, static_cast<uint64_t>(have) * 2);
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(grown, maxBytes + 1)));
    }
    const ssize_t n = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      // A signal interrupted the read before any data came; try again at the same offset.
      if (errno == EINTR) continue;
      return Fail(error, "cannot read " + path + ": " + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > maxBytes) return Fail(error, path + " grew over the limit of " + Bytes(maxBytes) + " while read");
  // Cuts off the spare room added while looking for the end.
  bytes.resize(have);
  out = std::move(bytes);
  return true;
}

}  // namespace

bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string* error) {
  return ReadInto(path, maxBytes, out, error);
}

bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::string& out, std::string* error) {
  return ReadInto(path, maxBytes, out, error);
}

// Looks at the path without opening it. size is set only on success.
bool CheckBoundedFile(const std::string& path, uint64_t maxBytes, uint64_t& size, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(error, "cannot open " + path + ": " + std::strerror(errno));
  if (std::string why = Refusal(path, st, maxBytes); !why.empty()) return Fail(error, why);
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace eng
