/*
 * Carries a request from Send to a single End. Start chooses the source by address, either a jar
 * file read on the spot or a transfer given to HttpTransport, and the result returns through a
 * main-thread callback to Complete, which sorts it into an outcome. Once the outcome leaves
 * Pending it stays fixed, so a result that arrives after a time-out or an Abort is dropped. Pump
 * finds the live requests through a shared registry, checks their time-outs and posts itself again
 * while some remain. The registry has no lock, so requests must be started and counted on the main
 * thread.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/AppPaths.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/net/ContentAddress.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("WebRequest");
  return log;
}

// Holds weak references, so being listed does not keep a request alive; entries that ended stay
// until the next Pump.
struct Registry {
  std::vector<std::weak_ptr<WebRequest>> live;
  bool pumpPosted = false;
  std::string contentRoot;
};

Registry& R() {
  static Registry registry;
  return registry;
}

TransferResult ReadLocalFile(const std::string& path, uint64_t maxBytes) {
  TransferResult result;
  std::string why;
  // Zero means no cap in the options, so it is turned into the largest value rather than passed on
  // as a limit of zero bytes.
  if (!ReadBoundedFile(path, maxBytes == 0 ? UINT64_MAX : maxBytes, result.body, &why)) {
    result.end = TransferEnd::Failed;
    result.error = "Cannot read the file: " + why;
    result.body.clear();
    return result;
  }
  result.end = TransferEnd::Finished;
  // A file has no HTTP status; 200 makes Complete treat it as a successful reply.
  result.status = 200;
  result.statusText = "OK";
  return result;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds, uint64_t maxBodyBytes) {
  WebRequestOptions o;
  o.url = std::move(url);
  o.timeoutSeconds = timeoutSeconds;
  o.maxBodyBytes = maxBodyBytes;
  return Send(std::move(o));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType,
                                             double timeoutSeconds) {
  WebRequestOptions o;
  o.method = "POST";
  o.url = std::move(url);
  o.body = std::move(body);
  if (!contentType.empty()) o.headers.emplace_back("Content-Type", std::move(contentType));
  o.timeoutSeconds = timeoutSeconds;
  return Send(std::move(o));
}

std::shared_ptr<WebRequest> WebRequest::Send(WebRequestOptions options) {
  // The private constructor rules out make_shared. Start is a separate call because weak_from_this
  // is empty until a shared_ptr owns the object.
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(options)));
  request->Start();
  return request;
}

WebRequest::WebRequest(WebRequestOptions options) : options_(std::move(options)) {}

// The pending callbacks hold weak references only, so dropping the last owner of a running request
// ends it here and its OnComplete callback does not run.
WebRequest::~WebRequest() {
  // Nobody holds the request any more: stop moving bytes for it.
  if (outcome_ == Outcome::Pending && transferId_ != 0) HttpTransport::Get().Abort(transferId_);
}

void WebRequest::SetContentRoot(std::string folder) { R().contentRoot = std::move(folder); }

std::string WebRequest::ContentRoot() {
  if (!R().contentRoot.empty()) return R().contentRoot;
  return AppPaths::ContentDir();
}

size_t WebRequest::LiveCount() {
  auto& live = R().live;
  return static_cast<size_t>(std::count_if(live.begin(), live.end(), [](const auto& w) {
    auto r = w.lock();
    return r && !r->IsDone();
  }));
}

void WebRequest::Start() {
  startTime_ = Clock::Get().UnscaledTime();
  // Listed before the address is examined, so a refused request also counts as live until its
  // error is delivered.
  R().live.push_back(weak_from_this());
  EnsurePump();

  TransferSpec spec;
  spec.method = options_.method;
  spec.headers = options_.headers;
  spec.body = options_.body;
  spec.maxBodyBytes = options_.maxBodyBytes;
  spec.followRedirects = options_.followRedirects;
  spec.http11 = options_.http11;
  spec.caFile = options_.caFile;
  if (ContentAddress::IsJar(options_.url)) {
    std::string file, why;
    std::weak_ptr<WebRequest> self = weak_from_this();
    if (!ContentAddress::ResolveJar(options_.url, ContentRoot(), file, why)) {
      Log()->warn("refused {}: {}", options_.url, why);
      // Still delivered on a later frame, like every other result.
      MainThread::Post([self, why] {
        if (auto r = self.lock(); r && !r->IsDone()) r->End(Outcome::NetworkError, "Refused address: " + why);
      });
      return;
    }
    // Built-in files are local and small: read now, deliver in the next frame, so
    // a read takes the same frames however fast the loop runs.
    auto result = std::make_shared<TransferResult>(ReadLocalFile(file, options_.maxBodyBytes));
    // A local read makes no connection; without this flag a short connect time-out could end the
    // request before its result is delivered.
    progress_->connected.store(true);
    MainThread::Post([self, result] {
      if (auto r = self.lock(); r && !r->IsDone()) r->Complete(std::move(*result));
    });
    return;
  } else if (ContentAddress::IsWeb(options_.url)) {
    spec.url = options_.url;
  } else {
    std::weak_ptr<WebRequest> self = weak_from_this();
    MainThread::Post([self] {
      if (auto r = self.lock(); r && !r->IsDone()) r->End(Outcome::NetworkError, "Unsupported address");
    });
    return;
  }
  std::weak_ptr<WebRequest> self = weak_from_this();
  // progress_ is shared with the transport, so it stays valid for the transfer thread even if the
  // request is destroyed first.
  transferId_ = HttpTransport::Get().Start(std::move(spec), progress_, [self](TransferResult&& result) {
    if (auto r = self.lock(); r && !r->IsDone()) r->Complete(std::move(result));
  });
}

void WebRequest::Complete(TransferResult&& result) {
  // Copied before the outcome is chosen, so a failed transfer still shows whatever status and
  // headers it received.
  status_ = result.status;
  statusText_ = std::move(result.statusText);
  headers_ = std::move(result.headers);
  switch (result.end) {
    case TransferEnd::Aborted:
      End(Outcome::Aborted, result.error.empty() ? "Request aborted" : result.error);
      return;
    case TransferEnd::Failed:
      // A body cut short is no body at all.
      End(Outcome::NetworkError, result.error.empty() ? "Network error" : result.error);
      return;
    case TransferEnd::Finished:
      break;
  }
  body_ = std::move(result.body);
  // A 404 with the phrase "Not Found" gives "HTTP 404 Not Found" and keeps its body, while a 302
  // that was not followed counts as Success.
  if (status_ >= 400) {
    std::string text = "HTTP " + std::to_string(status_);
    if (!statusText_.empty()) text += " " + statusText_;
    End(Outcome::HttpError, text);
  } else {
    End(Outcome::Success, "");
  }
}

void WebRequest::End(Outcome outcome, std::string error) {
  if (IsDone()) return;
  // Set before the callback runs, so the callback sees a finished request and an Abort made inside
  // it does nothing.
  outcome_ = outcome;
  error_ = std::move(error);
  if (outcome != Outcome::Success && outcome != Outcome::HttpError) body_.clear();
  progress_->fraction.store(1.0f);
  if (callback_) {
    // Moved out first so that the callback's captures are released after the call; a callback that
    // captures its own request would otherwise keep it alive.
    Callback cb = std::move(callback_);
    callback_ = nullptr;
    try {
      // This may run inside Pump's loop, where an escaping exception would skip the time-out
      // checks of the remaining requests.
      cb(*this);
    } catch (const std::exception& e) {
      Log()->error("completion of {} threw: {}", options_.url, e.what());
    }
  }
}

void WebRequest::OnComplete(Callback callback) {
  if (IsDone()) {
    if (callback) callback(*this);
    return;
  }
  // There is room for one callback: a second call before the end replaces the first.
  callback_ = std::move(callback);
}

void WebRequest::Abort() {
  if (IsDone()) return;
  // The transport still delivers its own Aborted result later; by then End has run, so that result
  // is ignored.
  if (transferId_ != 0) HttpTransport::Get().Abort(transferId_);
  End(Outcome::Aborted, "Request aborted");
}

float WebRequest::Progress() const { return IsDone() ? 1.0f : progress_->fraction.load(); }

bool WebRequest::IsNetworkError() const {
  return outcome_ == Outcome::NetworkError || outcome_ == Outcome::TimedOut ||
         outcome_ == Outcome::ConnectTimedOut || outcome_ == Outcome::Aborted;
}

void WebRequest::CheckTimeouts(double now) {
  double elapsed = now - startTime_;
  // Tested before the total time-out, so when both limits are 5 and nothing has connected at 5
  // seconds, the outcome is ConnectTimedOut.
  if (options_.connectTimeoutSeconds > 0 && !progress_->connected.load() && elapsed >= options_.connectTimeoutSeconds) {
    if (transferId_ != 0) HttpTransport::Get().Abort(transferId_);
    End(Outcome::ConnectTimedOut, "Connection timed out");
    return;
  }
  if (options_.timeoutSeconds > 0 && elapsed >= options_.timeoutSeconds) {
    if (transferId_ != 0) HttpTransport::Get().Abort(transferId_);
    End(Outcome::TimedOut, "Request timeout");
  }
}

void WebRequest::EnsurePump() {
  // The flag keeps one Pump in the queue however many requests start in a frame.
  if (R().pumpPosted) return;
  R().pumpPosted = true;
  MainThread::Post(&WebRequest::Pump);
}

// Runs once per main-thread drain while requests are alive: time-outs read the
// engine clock here, so a fake clock drives them frame by frame.
void WebRequest::Pump() {
  auto& reg = R();
  // Cleared before the callbacks run, so a request started from one of them can post the next
  // Pump.
  reg.pumpPosted = false;
  double now = Clock::Get().UnscaledTime();
  // Strong references keep these requests alive while their callbacks run. The time-out loop walks
  // this list and not reg.live, because a callback that starts a request appends to reg.live and
  // could invalidate its iterators.
  std::vector<std::shared_ptr<WebRequest>> alive;
  for (const auto& w : reg.live) {
    if (auto r = w.lock(); r && !r->IsDone()) alive.push_back(std::move(r));
  }
  reg.live.clear();
  for (auto& r : alive) reg.live.push_back(r);
  for (auto& r : alive) r->CheckTimeouts(now);
  reg.live.erase(std::remove_if(reg.live.begin(), reg.live.end(),
                                [](const auto& w) {
                                  auto r = w.lock();
                                  return !r || r->IsDone();
                                }),
                 reg.live.end());
  if (!reg.live.empty()) EnsurePump();
}

}  // namespace eng
