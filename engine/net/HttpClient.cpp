/*
 * Sends tagged requests through WebRequest and reports each ending in one Response shape. Send
 * frees the tag, checks the address, files the request in a process-wide map and attaches a
 * handler that takes it out again before calling back. The time-outs and the CA file are read at
 * Send, so later changes do not touch running requests. The shared state has no lock, so calls
 * belong on the main thread, where replies also arrive.
 */
#include "engine/net/HttpClient.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/base/MainThread.h"
#include "engine/net/SecureAddress.h"
#include "engine/net/WebRequest.h"

namespace eng {
namespace {

struct ClientState {
  double requestTimeout = 10;
  double connectTimeout = 10;
  uint64_t nextTag = 1;
  std::string caFile;
  // Keeps a request alive from Send until it completes or is aborted; a tag has at most one entry.
  std::map<std::string, std::shared_ptr<WebRequest>> pending;
};

ClientState& S() {
  static ClientState state;
  return state;
}

// An HTTP error is still a finished request: a reply came, so callers must look at the status as
// well as at the end.
HttpClient::End EndOf(WebRequest::Outcome outcome) {
  switch (outcome) {
    case WebRequest::Outcome::Success:
    case WebRequest::Outcome::HttpError: return HttpClient::End::Finished;
    case WebRequest::Outcome::Aborted: return HttpClient::End::Aborted;
    case WebRequest::Outcome::TimedOut: return HttpClient::End::TimedOut;
    case WebRequest::Outcome::ConnectTimedOut: return HttpClient::End::ConnectionTimedOut;
    default: return HttpClient::End::Error;
  }
}

}  // namespace

void HttpClient::Configure(int maxConnectionsPerServer, double requestTimeoutSeconds, double connectTimeoutSeconds) {
  HttpTransport::Get().SetMaxConnectionsPerServer(maxConnectionsPerServer);
  S().requestTimeout = requestTimeoutSeconds;
  S().connectTimeout = connectTimeoutSeconds;
}

void HttpClient::SetCaFile(std::string path) { S().caFile = std::move(path); }
const std::string& HttpClient::CaFile() { return S().caFile; }

int HttpClient::MaxConnectionsPerServer() { return HttpTransport::Get().MaxConnectionsPerServer(); }
double HttpClient::RequestTimeout() { return S().requestTimeout; }
double HttpClient::ConnectTimeout() { return S().connectTimeout; }

std::string HttpClient::Send(Request request, Callback onDone) {
  auto& s = S();
  std::string tag = request.tag.empty() ? "http-" + std::to_string(s.nextTag++) : request.tag;
  // Comes before the address check, so even a refused address ends the request that held this tag.
  Abort(tag);
  std::string why;
  if (!SecureAddress::IsAllowed(request.url, &why)) {
    // Refused before anything is sent; still reported on a later frame, like any end.
    Response refused;
    refused.end = End::Error;
    refused.error = "Refused address: " + why;
    refused.tag = tag;
    refused.url = request.url;
    MainThread::Post([refused, onDone = std::move(onDone)] {
      if (onDone) onDone(refused);
    });
    return tag;
  }
  WebRequestOptions o;
  o.method = std::move(request.method);
  o.url = std::move(request.url);
  o.headers = std::move(request.headers);
  o.body = std::move(request.body);
  o.timeoutSeconds = s.requestTimeout;
  o.connectTimeoutSeconds = s.connectTimeout;
  o.followRedirects = false;
  o.maxBodyBytes = kMaxReplyBytes;
  o.http11 = true;
  o.caFile = s.caFile;
  auto web = WebRequest::Send(std::move(o));
  s.pending[tag] = web;
  web->OnComplete([tag, onDone = std::move(onDone)](const WebRequest& r) {
    Response response;
    response.end = EndOf(r.Result());
    response.hasReply = response.end == End::Finished;
    response.status = response.hasReply ? r.ResponseCode() : 0;
    response.statusText = r.StatusText();
    response.headers = r.ResponseHeaders();
    response.text = r.Text();
    response.error = response.end == End::Finished ? std::string() : r.Error();
    response.tag = tag;
    response.url = r.Url();
    // Forget the request before the callback, which may send under the same tag.
    auto& pending = S().pending;
    // The tag may belong to a newer request by now. If "a" is sent twice, the second Send replaces
    // the entry, and the late End::Aborted of the first finds another pointer here and leaves it
    // alone.
    if (auto it = pending.find(tag); it != pending.end() && it->second.get() == &r) {
      auto keep = it->second;  // r must outlive the callback
      pending.erase(it);
      if (onDone) onDone(response);
      return;
    }
    if (onDone) onDone(response);
  });
  return tag;
}

bool HttpClient::Abort(const std::string& tag) {
  auto& pending = S().pending;
  auto it = pending.find(tag);
  if (it == pending.end()) return false;
  // Holds the request past the erase. The entry goes first so that the tag is already free if
  // aborting leads to a new Send.
  auto request = it->second;
  pending.erase(it);
  request->Abort();
  return true;
}

void HttpClient::AbortAll() {
  // Copied out first, because an abort that changed the map would upset a loop over it.
  std::vector<std::shared_ptr<WebRequest>> all;
  for (auto& [tag, r] : S().pending) all.push_back(r);
  S().pending.clear();
  for (auto& r : all) r->Abort();
}

size_t HttpClient::PendingCount() { return S().pending.size(); }

bool HttpClient::IsPending(const std::string& tag) { return S().pending.count(tag) != 0; }

void HttpClient::InstallFakeClockSettle() {
  // A loopback reply takes milliseconds; a held one ends the wait after the
  // quiet spell, so a stalled server costs a fifth of a second a frame.
  FrameHooks::Get().AddBeforeFrame([] { HttpTransport::Get().WaitSettled(0.2, 2.0); });
}

}  // namespace eng
