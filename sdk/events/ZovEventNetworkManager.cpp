/*
 * Sends POST and GET requests through the engine's HTTP client and sorts each end into success or
 * failure. Both methods meet in Send, which copies the headers, makes a tag and records it in
 * inFlight_ until the callback or an abort removes it. A failed response goes through ErrorOf,
 * which makes it a NetworkError for the caller's failure callback.
 */
#include "sdk/events/ZovEventNetworkManager.h"

#include <mutex>

#include "engine/net/HttpClient.h"
#include "sdk/events/ZovEventModels.h"

namespace ZovEventSystem {
namespace {

const char* StateName(NetworkError::ErrorState state) {
  switch (state) {
    case NetworkError::ErrorState::Unknown: return "Unknown";
    case NetworkError::ErrorState::Error: return "Error";
    case NetworkError::ErrorState::Aborted: return "Aborted";
    case NetworkError::ErrorState::ConnectionTimedOut: return "ConnectionTimedOut";
    case NetworkError::ErrorState::TimedOut: return "TimedOut";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new state is not handled.
  return "Unknown";
}

// The code is the HTTP status if a reply came and 0 otherwise. A finished request reaches this
// only when its status was refused, and it keeps the reply's text: status 404 with "Not Found" and
// body "x" gives state Error, code 404 and "Not Found:x". The other ends replace the message but
// keep the code.
NetworkError ErrorOf(const eng::HttpClient::Response& response) {
  NetworkError error;
  error.code = response.hasReply ? static_cast<int>(response.status) : 0;
  error.message = response.hasReply ? response.statusText + ":" + response.text : ":";
  switch (response.end) {
    case eng::HttpClient::End::Error:
      error.state = NetworkError::ErrorState::Error;
      error.message = "Request Finished with Error! " + (response.error.empty() ? std::string("No Exception") : response.error);
      break;
    case eng::HttpClient::End::Aborted:
      error.state = NetworkError::ErrorState::Aborted;
      error.message = "Request Aborted!";
      break;
    case eng::HttpClient::End::ConnectionTimedOut:
      error.state = NetworkError::ErrorState::ConnectionTimedOut;
      error.message = "Connection Timed Out!";
      break;
    case eng::HttpClient::End::TimedOut:
      error.state = NetworkError::ErrorState::TimedOut;
      error.message = "Processing the request Timed Out!";
      break;
    case eng::HttpClient::End::Finished: error.state = NetworkError::ErrorState::Error; break;
  }
  return error;
}

}  // namespace

std::string NetworkError::ToString() const {
  return std::string("Req State:") + StateName(state) + ", Code:" + std::to_string(code) + ", msg:" + message;
}

ZovEventNetworkManager& ZovEventNetworkManager::Instance() {
  // The lock covers the creation of the manager only. The headers, tags and counter are used
  // without it, so requests belong on one thread.
  static std::mutex lock;
  std::lock_guard guard(lock);
  static ZovEventNetworkManager manager;
  return manager;
}

ZovEventNetworkManager::ZovEventNetworkManager() {
  eng::HttpClient::Configure(5, 30, 10);
  headers_["Content-Type"] = "application/json";
}

// The given map replaces the whole header set, "Content-Type" included, so a caller that still
// wants that header must put it in. Null leaves the headers as they are.
void ZovEventNetworkManager::ConfigHTTPHeader(const std::map<std::string, std::string>* headers) {
  if (headers) headers_ = *headers;
}

std::string ZovEventNetworkManager::Post(const std::string& uri, std::string body, OnSuccess onSuccess,
                                         OnFail onFail) {
  return Send("POST", "postid_", uri, std::move(body), std::move(onSuccess), std::move(onFail));
}

std::string ZovEventNetworkManager::Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail) {
  return Send("GET", "getid_", uri, "", std::move(onSuccess), std::move(onFail));
}

std::string ZovEventNetworkManager::Send(const char* method, const char* prefix, const std::string& uri,
                                         std::string body, OnSuccess onSuccess, OnFail onFail) {
  eng::HttpClient::Request request;
  request.method = method;
  request.url = uri;
  request.body = std::move(body);
  for (const auto& [name, value] : headers_) request.headers.push_back({name, value});
  request.tag = prefix + DateTimeNow() + "_" + std::to_string(++counter_);
  // Recorded before the client is called, so that the callback finds the tag to erase however soon
  // it runs.
  inFlight_.insert(request.tag);
  return eng::HttpClient::Send(std::move(request), [this, onSuccess = std::move(onSuccess),
                                                    onFail = std::move(onFail)](const eng::HttpClient::Response& r) {
    // Erased before the caller's callbacks run, so PendingCount no longer includes this request
    // when they look.
    inFlight_.erase(r.tag);
    const bool ok = r.end == eng::HttpClient::End::Finished && r.hasReply &&
                    ((r.status >= 200 && r.status <= 299) || r.status == 304);
    if (ok) {
      if (onSuccess) onSuccess(r.text);
    } else if (onFail) {
      onFail(ErrorOf(r));
    }
  });
}

void ZovEventNetworkManager::AbortRequest(const std::string& tag) {
  // A tag that has already finished or was never issued is not in the set, and the client is then
  // not asked to abort it.
  if (inFlight_.erase(tag) != 0) eng::HttpClient::Abort(tag);
}

void ZovEventNetworkManager::AbortAll() {
  // The loop runs over a copy because a request's callback erases from inFlight_; if one ran
  // inside Abort, it could invalidate an iteration over the set itself.
  const auto tags = inFlight_;
  inFlight_.clear();
  for (const auto& tag : tags) eng::HttpClient::Abort(tag);
}

}  // namespace ZovEventSystem
