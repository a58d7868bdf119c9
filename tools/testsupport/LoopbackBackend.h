#pragma once
// A stand-in for the maker's back end on 127.0.0.1, for tests and local play.
// Every request must carry the client's four headers; a POST must carry an
// "accesskey" equal to MD5hex(body + MD5hex(K)) (compared in constant time),
// else 400 or 403. "no_user_id" gets a new user (first_signup_user 1, 100
// coins); every client API route answers with its reply record, the login's
// switchers_config as scripted. It records each request and the peak of
// connections open at once, and scripts faults per route (a prefix of the
// path below "/v2") for every request or the next n. With a TLS folder it
// serves HTTPS under a fresh CA written there (ca.pem).
//
// The event collector ("/v2/in-app-liquidate", "/v2/in-app-behavior",
// "/v2/in-app-ad"): a POST of {"data": Base64 of the AES-128-ECB batch} under
// the event key, "Content-Type" "application/json" and nothing more asked.
// Each batch is decoded, deciphered, its padding and JSON checked (400
// otherwise), and kept per route as delivered only once its 200 has gone out.
// The same faults apply (500 for the next n, hold, reset). Printing, each
// deciphered batch is printed too.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class LoopbackBackend {
 public:
  enum class Fault {
    None,
    Status,     // the status and body given
    Hold,       // no answer until ReleaseHeld or Stop
    CutShort,   // announces a body, sends half, drops the connection
    Reset,      // resets the connection before answering
    BadJson,    // 200 with a body that is not JSON
    Redirect,   // 302 to another route
    Oversize,   // 200 with a body one byte over 4 MiB
    NoSwitches, // 200 with the reply but no remote_config
    EmptyBody,  // 200 with an empty body
  };
  struct FaultSpec {
    Fault fault = Fault::None;
    int status = 0;
    std::string body;
  };
  struct Options {
    std::string key;                  // K, shared with the client
    std::string tlsFolder;            // empty: plain http
    std::vector<std::string> tlsNames = {"127.0.0.1", "localhost"};
    bool print = false;               // one line per request on stdout
    std::string eventKey;             // the event collector's 16-byte key
  };
  // One batch the collector accepted.
  struct EventBatch {
    std::string route;  // "/in-app-liquidate", "/in-app-behavior" or "/in-app-ad"
    nlohmann::ordered_json batch;
    std::string plain;  // the deciphered text as sent
  };
  struct Seen {
    std::string method;
    std::string path;    // with "/v2", decoded
    std::string rawPath; // as sent, percent-encoding kept
    std::string query;   // as sent
    std::string action;  // the body's "action", if any
    std::map<std::string, std::string> headers;
    std::string body;
    bool signatureOk = false;
    int status = 0;      // what was answered (0: held, cut or reset)
  };

  explicit LoopbackBackend(Options options);
  ~LoopbackBackend();
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  // Binds 127.0.0.1 on the port (0: a free one) and serves on a thread.
  bool Start(int port = 0);
  void Stop();
  int Port() const;
  // "http://127.0.0.1:<port>" (https with TLS): the client's base.
  std::string BaseUrl() const;
  // The CA that signs the server's certificate (TLS only).
  std::string CaFile() const;
  const std::string& Error() const;

  void SetFault(const std::string& routePrefix, FaultSpec fault, int times = -1);
  void ClearFaults();
  void ReleaseHeld();
  // Blocks (bounded) until at least count requests are held.
  bool WaitForHeld(int count, double maxSeconds = 10);
  int HeldCount() const;
  // The most requests held at once since ResetCounts. A held request keeps its
  // connection open and is let go before its answer is written, so this is the
  // client's own concurrency, whatever connections the server is still closing.
  int PeakHeld() const;

  // The switchers_config of login replies (default: a small record of its own).
  void SetSwitchers(nlohmann::json switchers);
  // The user type given in replies from now on (default "m").
  void SetUserType(std::string ut);
  std::string UserType() const;

  std::vector<Seen> Requests() const;
  // Accepted event batches in the order their answers went out.
  std::vector<EventBatch> EventBatches() const;
  // The collector's cipher, for tests that check it from the other side.
  static std::string EncryptEvents(const std::string& plain, const std::string& key);
  static bool DecryptEvents(const std::string& base64, const std::string& key, std::string& plain);
  void ResetCounts();

  static std::string Signature(const std::string& body, const std::string& key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
