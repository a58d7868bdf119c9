#pragma once
// One event request over the library's network manager: a "POST" operation
// posts the JSON of its input to the operation's address, any other method
// gets it; a success reply is read into the output record (a reply that is not
// JSON is still a success: the records carry nothing the library needs). The
// callbacks keep what they need by value, so the request object may go once
// Request has returned. Main thread.
#include <functional>
#include <string>

#include "engine/json/JsonBinding.h"
#include "sdk/events/ZovEventApi.h"
#include "sdk/events/ZovEventNetworkManager.h"

namespace ZovEventSystem {

// Lower-case hexadecimal MD5 of the text's bytes, 32 digits.
std::string ZovEventMd5Sum(const std::string& text);

template <class TOperation, class TInput, class TOutput>
class ZovEventRequest {
 public:
  using RequestSuccess = std::function<void(const TOutput& output)>;
  using RequestFail = std::function<void(const NetworkError& error)>;

  ZovEventApi<TOperation, TInput, TOutput> API;

  // The request's tag.
  std::string Request(RequestSuccess onSuccess, RequestFail onFail) {
    return API.operation.method == "POST" ? PostRequst(std::move(onSuccess), std::move(onFail))
                                          : GetRequst(std::move(onSuccess), std::move(onFail));
  }
  std::string PostRequst(RequestSuccess onSuccess, RequestFail onFail) {
    return PostBody(Body(API.input), std::move(onSuccess), std::move(onFail));
  }
  // What a POST sends for an input: its JSON. Any thread, so a large input's
  // body can be made off the frame and handed to PostBody.
  static std::string Body(const TInput& input) { return eng::json::ToJson(input); }
  // A POST of a body made beforehand with Body.
  std::string PostBody(std::string body, RequestSuccess onSuccess, RequestFail onFail) {
    return ZovEventNetworkManager::Instance().Post(API.operation.Uri(), std::move(body), Reader(std::move(onSuccess)),
                                                   std::move(onFail));
  }
  std::string GetRequst(RequestSuccess onSuccess, RequestFail onFail) {
    return ZovEventNetworkManager::Instance().Get(API.operation.Uri(), Reader(std::move(onSuccess)),
                                                  std::move(onFail));
  }

  static std::string Md5Sum(const std::string& text) { return ZovEventMd5Sum(text); }

 private:
  static ZovEventNetworkManager::OnSuccess Reader(RequestSuccess onSuccess) {
    return [onSuccess = std::move(onSuccess)](const std::string& result) {
      TOutput output;
      eng::json::FromJson(result, output);
      if (onSuccess) onSuccess(output);
    };
  }
};

}  // namespace ZovEventSystem
