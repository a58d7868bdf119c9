#pragma once
// The event library's door to the HTTP client: tags "postid_"/"getid_" + the
// date-time text + "_" + a process-wide counter (so two posts in one
// millisecond never abort each other), the header map ("Content-Type" only),
// success on a status of 200 to 299 or 304. Created on first use, which sets
// the process-wide limits to 5 connections per server, 30 s and 10 s.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace ZovEventSystem {

struct NetworkError {
  enum class ErrorState { Unknown, Error, Aborted, ConnectionTimedOut, TimedOut };
  ErrorState state = ErrorState::Unknown;
  int code = 0;
  std::string message;
  std::string ToString() const;
};

class ZovEventNetworkManager {
 public:
  using OnSuccess = std::function<void(const std::string& result)>;
  using OnFail = std::function<void(const NetworkError& error)>;

  static ZovEventNetworkManager& Instance();

  void ConfigHTTPHeader(const std::map<std::string, std::string>* headers);
  std::string Post(const std::string& uri, std::string body, OnSuccess onSuccess, OnFail onFail);
  std::string Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail);
  void AbortRequest(const std::string& tag);
  void AbortAll();
  size_t PendingCount() const { return inFlight_.size(); }

 private:
  ZovEventNetworkManager();
  std::string Send(const char* method, const char* prefix, const std::string& uri, std::string body,
                   OnSuccess onSuccess, OnFail onFail);

  std::map<std::string, std::string> headers_;
  std::set<std::string> inFlight_;
  uint64_t counter_ = 0;
};

}  // namespace ZovEventSystem
