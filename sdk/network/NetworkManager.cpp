/*
 * Sends GET and POST requests through the shared HTTP client and routes each completion to a
 * success or a failure callback. Post and Get both go through Send, which numbers the request,
 * records it in _HttpRequests and hands the client a completion that later removes the entry.
 * Aborting removes the entry first and then tells the client. The map, the counter and the headers
 * have no lock of their own, so calls must stay on one thread.
 */
#include "sdk/network/NetworkManager.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "sdk/network/NetworkConst.h"
#include "sdk/network/RequestLog.h"

namespace ZovNetwork {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovNetwork");
  return log;
}

// The HTTP client's tags are shared with the event library: ours carry a prefix.
std::string ClientTag(const std::string& tag) { return "zov-client-" + tag; }

// Builds the error from the way the request ended. A finished reply with status 404, status text
// "Not Found" and body "{}" gives state Error, code 404 and message "Not Found:{}". For the other
// ends the message is replaced by a fixed text, but the code of a reply that did arrive is kept.
NetworkError FailureOf(const eng::HttpClient::Response& r) {
  NetworkError error;
  error.state = ErrorState::Error;
  if (r.hasReply) {
    error.code = static_cast<int32_t>(r.status);
    error.message = r.statusText + ":" + r.text;
  }
  switch (r.end) {
    case eng::HttpClient::End::Error:
      error.message = "Request Finished with Error! " + (r.error.empty() ? std::string("No Exception") : r.error);
      break;
    case eng::HttpClient::End::Aborted:
      error.state = ErrorState::Aborted;
      error.message = "Request Aborted!";
      break;
    case eng::HttpClient::End::ConnectionTimedOut:
      error.state = ErrorState::ConnectionTimedOut;
      error.message = "Connection Timed Out!";
      break;
    case eng::HttpClient::End::TimedOut:
      error.state = ErrorState::TimedOut;
      error.message = "Processing the request Timed Out!";
      break;
    // A finished request comes here only with a status that is not a success, and keeps the
    // message built from the reply.
    case eng::HttpClient::End::Finished: break;
  }
  return error;
}

}  // namespace

NetworkManager& NetworkManager::Instance() {
  if (instance) return *instance;
  std::lock_guard lock(syncRoot);
  if (!instance) instance = new NetworkManager();  // kept for the process
  return *instance;
}

NetworkManager::NetworkManager() {
  eng::HttpClient::Configure(NetworkConst::MaxConnectionPerServer, NetworkConst::RequestTimeout,
                             NetworkConst::ConnectionTimeout);
}

void NetworkManager::ConfigHTTPHeader(const Headers* headers) {
  // The headers are copied, and Send copies them again into each request, so a change affects only
  // requests sent afterwards.
  if (headers) _HttpHeaders = *headers;
}

std::string NetworkManager::Post(const std::string& uri, const std::string& body, OnSuccess onSuccess, OnFail onFail) {
  return Send("POST", uri, body, std::move(onSuccess), std::move(onFail));
}

std::string NetworkManager::Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail) {
  return Send("GET", uri, {}, std::move(onSuccess), std::move(onFail));
}

std::string NetworkManager::Send(const std::string& method, const std::string& uri, const std::string& body,
                                 OnSuccess onSuccess, OnFail onFail) {
  const std::string tag = std::to_string(++lastRequestId);
  AbortRequest(tag);
  eng::HttpClient::Request request;
  request.method = method;
  request.url = uri;
  request.body = body;
  request.tag = ClientTag(tag);
  if (_HttpHeaders) {
    for (const auto& [name, value] : *_HttpHeaders) request.headers.emplace_back(name, value);
  }
  // Recorded before the client gets the request, so that even a completion run at once would find
  // its entry to remove.
  _HttpRequests[tag] = request.tag;
  // The completion outlives this call, so it owns copies of the tag, the address and the
  // callbacks. Holding a bare this is sound because the instance is never deleted.
  eng::HttpClient::Send(std::move(request), [this, tag, uri, onSuccess = std::move(onSuccess),
                                             onFail = std::move(onFail)](const eng::HttpClient::Response& r) {
    // The tag goes once the callbacks have run, even when one of them throws.
    struct Forget {
      std::map<std::string, std::string>& requests;
      const std::string& tag;
      // Erasing by key does nothing when AbortRequest or AbortAll has already taken the entry out.
      ~Forget() { requests.erase(tag); }
    } forget{_HttpRequests, tag};
    const bool log = RequestLog::Enabled();
    if (log) Log()->info("Request Returned: {}", RequestLog::Address(uri));
    // Both tests are needed: a reply may carry a good status and still end as aborted or timed
    // out, which counts as a failure.
    if (r.end == eng::HttpClient::End::Finished && IsSuccessStatus(r.status)) {
      if (log) Log()->info("Request Succeed: {}", RequestLog::Body(r.text));
      if (onSuccess) {
        onSuccess(r.text, static_cast<int32_t>(r.status));
      } else {
        Log()->info("With null successCallback.");
      }
    } else {
      const NetworkError error = FailureOf(r);
      Log()->warn("!!!Caution!!! Network Fail. {}", RequestLog::Short(error.ToString(), 300));
      if (onFail) {
        onFail(error);
      } else {
        Log()->info("With null failCallback.");
      }
    }
  });
  if (RequestLog::Enabled()) {
    Log()->info("Did Send Request with tag: {} url: {}", tag, RequestLog::Address(uri));
    if (method == "POST") Log()->info("Request Body: {}", RequestLog::Body(body));
  }
  return tag;
}

void NetworkManager::AbortRequest(const std::string& tag) {
  auto it = _HttpRequests.find(tag);
  if (it == _HttpRequests.end()) return;
  // Copied because the erase below destroys the string it->second refers to. The entry goes before
  // the abort, so IsPending is already false for any callback the abort sets off.
  const std::string clientTag = it->second;
  _HttpRequests.erase(it);
  eng::HttpClient::Abort(clientTag);
}

void NetworkManager::AbortAll() {
  // The loop walks a local map, so a callback that sends or aborts requests cannot disturb the
  // iteration, and a request it adds stays pending. The clear is there because a moved-from map
  // has no guaranteed content.
  auto all = std::move(_HttpRequests);
  _HttpRequests.clear();
  for (const auto& [tag, clientTag] : all) eng::HttpClient::Abort(clientTag);
}

}  // namespace ZovNetwork
