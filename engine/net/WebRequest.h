#pragma once
// One web request: GET or POST, text or bytes back. Web transfers run on the
// transport thread; a built-in (jar) file is read when the request starts. Either
// way done, the result and the completion callback arrive on the main thread in
// a later frame. A step waits for it with co_await eng::WaitFor(request).
//
//   auto request = eng::WebRequest::Get(url, 10);
//   co_await eng::WaitFor(request);
//   if (!request->HasError()) Use(request->Text());
//
// Time-outs run on the engine clock (unscaled), so a fake clock drives them.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/net/DownloadCaps.h"
#include "engine/net/HttpTransport.h"
#include "engine/step/Step.h"

namespace eng {

struct WebRequestOptions {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::string body;
  double timeoutSeconds = 0;         // <= 0: none
  double connectTimeoutSeconds = 0;  // <= 0: none
  // A longer reply body ends the request as a NetworkError (DownloadCaps.h).
  uint64_t maxBodyBytes = DownloadCaps::kDocument;
  bool followRedirects = true;
  bool http11 = false;
  std::string caFile;        // empty: the system's certificate store
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Outcome {
    Pending,
    Success,           // a reply with a status below 400
    HttpError,         // a reply with a status of 400 or more
    NetworkError,      // no usable reply (refused address, connection, cut-off or oversized body)
    TimedOut,          // the whole request took longer than its time-out
    ConnectTimedOut,   // no connection within the connect time-out
    Aborted,
  };
  using Callback = std::function<void(const WebRequest&)>;

  // Each starts the request at once.
  static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds = 0,
                                         uint64_t maxBodyBytes = DownloadCaps::kDocument);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = "application/json", double timeoutSeconds = 0);
  static std::shared_ptr<WebRequest> Send(WebRequestOptions options);

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Runs on the main thread when the request ends (at once when it already has).
  void OnComplete(Callback callback);
  // Ends the request as Aborted; its callback still runs.
  void Abort();

  bool IsDone() const override { return outcome_ != Outcome::Pending; }
  // 0..1 while the body arrives; 1 once done.
  float Progress() const override;

  Outcome Result() const { return outcome_; }
  bool IsNetworkError() const;
  bool IsHttpError() const { return outcome_ == Outcome::HttpError; }
  bool HasError() const { return IsDone() && outcome_ != Outcome::Success; }
  // Empty on success; the transport's text for a network error, "HTTP <code> <reason>" otherwise.
  const std::string& Error() const { return error_; }
  long ResponseCode() const { return status_; }
  const std::string& StatusText() const { return statusText_; }
  const HeaderList& ResponseHeaders() const { return headers_; }
  const std::string& Text() const { return body_; }
  std::span<const uint8_t> Bytes() const {
    return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
  }
  const std::string& Url() const { return options_.url; }
  const std::string& Method() const { return options_.method; }

  // The built-in content folder that jar addresses must stay inside. Empty: the
  // runtime's content folder.
  static void SetContentRoot(std::string folder);
  static std::string ContentRoot();
  // Requests not yet done (tests).
  static size_t LiveCount();

 private:
  explicit WebRequest(WebRequestOptions options);
  void Start();
  void Complete(TransferResult&& result);
  void End(Outcome outcome, std::string error);
  void CheckTimeouts(double now);
  static void Pump();
  static void EnsurePump();

  WebRequestOptions options_;
  std::shared_ptr<TransferProgress> progress_ = std::make_shared<TransferProgress>();
  HttpTransport::Id transferId_ = 0;
  double startTime_ = 0;
  Outcome outcome_ = Outcome::Pending;
  long status_ = 0;
  std::string statusText_;
  HeaderList headers_;
  std::string body_;
  std::string error_;
  Callback callback_;
};

}  // namespace eng
