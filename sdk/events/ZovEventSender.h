#pragma once
// One kind's sender: an empty batch is a success at once; otherwise the batch
// text is (for behaviour events) trimmed and enciphered into the kind's input
// "data", whose body ({"data": ...}) is made off the frame too, and posted
// with the kind's request to the event host + "/v2" + route; a success status
// accepts it, anything else is a failure.
#include <functional>
#include <memory>
#include <string>

#include "sdk/events/ZovEventApi.h"
#include "sdk/events/ZovEventRequest.h"
#include "sdk/events/ZovEventsSendController.h"

namespace ZovEventSystem {

class ZovEventSender : public ZovEventsSendController::ZovEventsSender {
 public:
  // Makes the kind's request body for the data (any thread), and posts a body.
  using BodyOf = std::function<std::string(std::string data)>;
  using Poster = std::function<void(std::string body, std::function<void(bool)> resultHandler)>;

  template <class TOperation, class TInput, class TOutput>
  static ZovEventSender Of(bool trimEmptyFields) {
    using Request = ZovEventRequest<TOperation, TInput, TOutput>;
    BodyOf bodyOf = [](std::string data) {
      TInput input;
      input.data = std::move(data);
      return Request::Body(input);
    };
    Poster post = [](std::string body, std::function<void(bool)> resultHandler) {
      Request request;
      auto handler = std::make_shared<std::function<void(bool)>>(std::move(resultHandler));
      const std::string route = request.API.operation.route;
      request.PostBody(std::move(body), [handler](const TOutput&) { Report(*handler, true); },
                       [handler, route](const NetworkError& error) { Failed(*handler, route, error); });
    };
    return ZovEventSender(TOperation(), trimEmptyFields, std::move(bodyOf), std::move(post));
  }

  // Trims (behaviour), enciphers and wraps the batch as the input's "data".
  std::function<std::string(const std::string&)> BodyMaker() const override;
  // An empty body fails at once (the cipher could not run).
  void PostBody(std::string body, std::function<void(bool)> resultHandler) override;
  const ZovEventApiOperation& Operation() const { return operation_; }

  // Each event of the batch keeps only true, non-empty texts and non-zero
  // numbers; the common fields stay. A text that is not a batch is returned as is.
  static std::string trimAllEmptyFields(const std::string& batch);

 private:
  ZovEventSender(ZovEventApiOperation operation, bool trim, BodyOf bodyOf, Poster post)
      : operation_(std::move(operation)), trim_(trim), bodyOf_(std::move(bodyOf)), post_(std::move(post)) {}
  static void Report(const std::function<void(bool)>& handler, bool success) {
    if (handler) handler(success);
  }
  static void Failed(const std::function<void(bool)>& handler, const std::string& route, const NetworkError& error);

  ZovEventApiOperation operation_;
  bool trim_ = false;
  BodyOf bodyOf_;
  Poster post_;
};

}  // namespace ZovEventSystem
