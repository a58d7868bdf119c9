#pragma once
// A content CDN on 127.0.0.1 for tests and local play: serves a folder laid out
// like the real CDN under its base path ("/resources/Pixolet/"). Tests can make
// chosen paths answer 404 or 500, stall, cut the body short or serve bad JSON.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LoopbackCdn {
 public:
  enum class Fault {
    None,
    NotFound,     // 404
    ServerError,  // 500
    Stall,        // no answer until ReleaseStalls or Stop
    CutShort,     // announces the full length, sends half, drops the connection
    BadJson,      // 200 with a body that is not JSON
    Oversized,    // 200 with an endless-looking chunked body (OversizeBytes of it), no length given
    OversizedDeclared,  // 200 announcing and sending OversizeBytes
  };

  explicit LoopbackCdn(std::string root, std::string basePath = "/resources/Pixolet/");
  // Several folders served as one: a path is answered from the first that has it.
  explicit LoopbackCdn(std::vector<std::string> roots, std::string basePath = "/resources/Pixolet/");
  ~LoopbackCdn();
  LoopbackCdn(const LoopbackCdn&) = delete;
  LoopbackCdn& operator=(const LoopbackCdn&) = delete;

  // Binds 127.0.0.1 on the given port (0: a free one) and serves on a thread.
  bool Start(int port = 0);
  // Releases stalled requests and joins the server thread.
  void Stop();
  bool IsRunning() const;

  int Port() const;
  // "http://127.0.0.1:<port>/resources/Pixolet/"
  std::string BaseUrl() const;
  // The first folder served.
  const std::string& Root() const;

  // relPath is relative to the base ("assetVersion.txt", "mainshell/a.bundle").
  // times < 0: every request; otherwise the next `times` requests, then normal again.
  void SetFault(const std::string& relPath, Fault fault, int times = -1);
  void ClearFaults();
  // How many bytes an oversized answer sends (default 8 MiB).
  void SetOversizeBytes(size_t bytes);
  void ReleaseStalls();

  // Requests that reached relPath (faulty ones included).
  int Hits(const std::string& relPath) const;
  // Blocks until count requests have reached relPath, at most maxSeconds of
  // wall time; false when they have not. A stalled one is then certainly held,
  // so a ReleaseStalls after this frees it.
  bool WaitForHits(const std::string& relPath, int count, double maxSeconds) const;
  int TotalHits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
