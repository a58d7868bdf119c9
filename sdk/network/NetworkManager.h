#pragma once
// The client API's one door to the HTTP client: numbers each request with a
// decimal tag ("1", "2", ...; one counter for GET and POST, never reset in a
// process), adds the header map in force, keeps the request by tag until its
// completion has run and turns every end that is not a success status (200 to
// 299, or 304) into a NetworkError. Created on first use, which applies
// NetworkConst to the process-wide HTTP client settings. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/network/NetworkError.h"

namespace ZovNetwork {

class NetworkManager {
 public:
  using Headers = std::map<std::string, std::string>;
  // The reply text and its status.
  using OnSuccess = std::function<void(const std::string& result, int32_t status)>;
  using OnFail = std::function<void(const NetworkError& error)>;

  static NetworkManager& Instance();

  // Replaces the header map; null is ignored.
  void ConfigHTTPHeader(const Headers* headers);
  std::string Post(const std::string& uri, const std::string& body, OnSuccess onSuccess, OnFail onFail);
  std::string Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail);
  // Aborts and forgets one pending request; its failure callback reports Aborted.
  void AbortRequest(const std::string& tag);
  void AbortAll();

  bool IsPending(const std::string& tag) const { return _HttpRequests.count(tag) != 0; }
  size_t PendingCount() const { return _HttpRequests.size(); }
  const std::optional<Headers>& HttpHeaders() const { return _HttpHeaders; }

  bool isDebug = true;  // set by the constructor; nothing reads it

  // A success status of the client API: 200 to 299, or 304.
  static bool IsSuccessStatus(long status) { return (status >= 200 && status <= 299) || status == 304; }

 private:
  NetworkManager();
  std::string Send(const std::string& method, const std::string& uri, const std::string& body, OnSuccess onSuccess,
                   OnFail onFail);

  static inline std::mutex syncRoot;
  static inline NetworkManager* instance = nullptr;

  std::map<std::string, std::string> _HttpRequests;  // tag -> the HTTP client's tag
  std::optional<Headers> _HttpHeaders;
  int64_t lastRequestId = 0;
};

}  // namespace ZovNetwork
