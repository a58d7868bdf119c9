#pragma once
// The HTTP client the back-end libraries talk through: requests carry a tag,
// can be aborted by it, and complete on the main thread. The per-server
// connection limit and the two time-outs are process-wide; the last Configure
// wins. A thin layer over WebRequest and the shared transport.
//
// Every request: redirects are not followed (the 3xx reply is the answer),
// replies over kMaxReplyBytes fail, HTTP/1.1 (so the reason phrase is there),
// https only except to this machine (SecureAddress), certificates always
// verified, against the CA file when one is set.
#include <functional>
#include <string>

#include "engine/net/HttpTransport.h"

namespace eng {

class HttpClient {
 public:
  enum class End { Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

  struct Request {
    std::string method = "GET";
    std::string url;
    HeaderList headers;
    std::string body;
    std::string tag;  // empty: one is made up
  };

  struct Response {
    End end = End::Error;
    bool hasReply = false;  // a status line arrived (End::Finished)
    long status = 0;
    std::string statusText;
    HeaderList headers;
    std::string text;
    std::string error;  // why it did not finish, for End::Error
    std::string tag;
    std::string url;
  };
  using Callback = std::function<void(const Response&)>;

  static constexpr size_t kMaxReplyBytes = 4u * 1024u * 1024u;

  static void Configure(int maxConnectionsPerServer, double requestTimeoutSeconds, double connectTimeoutSeconds);
  // Process-wide; empty: the system's certificate store.
  static void SetCaFile(std::string path);
  static const std::string& CaFile();
  static int MaxConnectionsPerServer();
  static double RequestTimeout();
  static double ConnectTimeout();

  // Returns the request's tag. A pending request with the same tag is aborted first.
  static std::string Send(Request request, Callback onDone);
  // The callback of an aborted request still runs, with End::Aborted.
  static bool Abort(const std::string& tag);
  static void AbortAll();
  static size_t PendingCount();
  static bool IsPending(const std::string& tag);

  // Fake-clock runs: each frame first lets running transfers settle (bounded),
  // so replies land on repeatable frames. The start-up shell installs it once.
  static void InstallFakeClockSettle();
};

}  // namespace eng
