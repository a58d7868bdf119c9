#pragma once
// The one background thread that moves bytes: it drives a curl multi handle for
// http(s) transfers. Results are handed
// to the main thread through MainThread::Post; nothing here touches game state.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TransferSpec {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // http or https
  HeaderList headers;
  std::string body;            // POST body
  uint64_t maxBodyBytes = 0;   // a longer reply body fails the transfer; 0: no cap
  bool followRedirects = true;
  bool http11 = false;         // HTTP/1.1 only, so every reply has its reason phrase
  std::string caFile;          // empty: the system's certificate store
};

// Written by the transfer thread, read by the main thread every frame.
struct TransferProgress {
  std::atomic<float> fraction{0.0f};
  std::atomic<bool> connected{false};
};

enum class TransferEnd { Finished, Failed, Aborted };

struct TransferResult {
  TransferEnd end = TransferEnd::Failed;
  long status = 0;          // HTTP status, 0 without a reply
  std::string statusText;   // reason phrase of the status line
  HeaderList headers;
  std::string body;
  std::string error;        // transport error text when Failed
  bool tooLarge = false;    // Failed because the body passed maxBodyBytes
};

class HttpTransport {
 public:
  using Id = uint64_t;
  using DoneFn = std::function<void(TransferResult&&)>;

  static HttpTransport& Get();

  // onDone runs on the main thread exactly once (also after Abort).
  Id Start(TransferSpec spec, std::shared_ptr<TransferProgress> progress, DoneFn onDone);
  void Abort(Id id);

  // Process-wide; applies to transfers started afterwards too.
  void SetMaxConnectionsPerServer(int count);
  int MaxConnectionsPerServer() const { return maxPerServer_.load(); }

  size_t ActiveCount() const;
  // Blocks until no transfer is running or maxRealSeconds pass; true when idle.
  // For tests and tools that must let real I/O settle between frames.
  bool WaitIdle(double maxRealSeconds);
  // Blocks until no transfer is running, or until none has moved for
  // quietSeconds (a held request does not stall the caller for long), or
  // maxRealSeconds pass; true when idle.
  bool WaitSettled(double quietSeconds, double maxRealSeconds);
  // Ends every transfer and joins the thread; Start afterwards restarts it.
  void Shutdown();

 private:
  HttpTransport();
  ~HttpTransport();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<int> maxPerServer_{0};
};

}  // namespace eng
