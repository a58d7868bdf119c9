#pragma once
// One kind's sender and request description: an empty batch is a success at
// once; otherwise the batch text is (for behaviour events) trimmed, enciphered
// and posted as {"data": ...} to the event host + "/v2" + route; a success
// status accepts it, anything else is a failure. The reply is not read.
#include <string>

#include "sdk/events/ZovEventsSendController.h"

namespace ZovEventSystem {

struct ZovEventApiOperation {
  std::string route;
  std::string method = "POST";
  // The development host in debug set-up mode, else the production host.
  static std::string host();
  std::string Uri() const;
  std::string ToString() const { return "[" + method + "]:" + Uri(); }
};

class ZovEventSender : public ZovEventsSendController::ZovEventsSender {
 public:
  ZovEventSender(std::string route, bool trimEmptyFields) : trim_(trimEmptyFields) { operation_.route = std::move(route); }
  std::function<std::string(const std::string&)> BodyMaker() const override;
  // An empty body fails at once (the cipher could not run).
  void PostBody(const std::string& body, std::function<void(bool)> resultHandler) override;
  const ZovEventApiOperation& Operation() const { return operation_; }

  // Each event of the batch keeps only true, non-empty texts and non-zero
  // numbers; the common fields stay. A text that is not a batch is returned as is.
  static std::string trimAllEmptyFields(const std::string& batch);

 private:
  ZovEventApiOperation operation_;
  bool trim_ = false;
};

}  // namespace ZovEventSystem
