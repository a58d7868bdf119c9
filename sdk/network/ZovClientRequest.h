#pragma once
// One typed back-end request: builds the address (the debug or production base
// + "/v2" + the operation's route), signs a POST body with its "accesskey",
// sends it through NetworkManager and reads the reply into a new Out record by
// member name. An empty reply body is an empty record; a body that is not a
// JSON object of Out's shape, or nests deeper than any record, is an Error
// with the reply's status. Every
// finished request is offered to the request-log hook. Main thread only.
//
//   ZovClientRequest<LoginAPIOperation, LoginAPInput, LoginAPOutput> request;
//   request.API->input.action = "sign_in";
//   request.Request(onSuccess, onFail);
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/json/JsonBinding.h"
#include "sdk/network/JsonNesting.h"
#include "sdk/network/NetworkError.h"
#include "sdk/network/NetworkExtensions.h"
#include "sdk/network/NetworkManager.h"
#include "sdk/network/RequestLog.h"
#include "sdk/network/ZovAPI.h"
#include "sdk/network/ZovAPIBaseHelper.h"
#include "sdk/network/ZovNetworkEventHelper.h"
#include "sdk/ports/ISetupMode.h"

namespace ZovNetwork {

template <class Out>
using RequestSuccess = std::function<void(const Out& output)>;
using RequestFail = std::function<void(const NetworkError& error)>;

// Shared by every request type.
class ZovClientRequestBase {
 public:
  // "Content-Type", "Platform", "BundleID", "Client-Version".
  static NetworkManager::Headers Headers();
  // The base in force (debug mode: development) + "/v2" + route.
  static std::string Address(const std::string& route);
  // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
  static std::string Md5Sum(const std::string& text);
  static bool IsBlank(const std::string& text);
  static eng::Logger& Log();
};

template <class Op, class In, class Out>
class ZovClientRequest : public ZovClientRequestBase {
 public:
  std::unique_ptr<ZovAPI<Op, In, Out>> API;

  ZovClientRequest() : API(std::make_unique<ZovAPI<Op, In, Out>>()) {
    const auto headers = Headers();
    NetworkManager::Instance().ConfigHTTPHeader(&headers);
  }

  // The tag of the request. Throws std::runtime_error, sending nothing, without
  // an API record or before the client name is configured.
  std::string Request(RequestSuccess<Out> onSuccess, RequestFail onFail) {
    if (!API) throw std::runtime_error("ZovNewwork: ZovAPI is a must before sending request");
    if (!ZovAPIBaseHelper::zov_client_name) throw std::runtime_error("ZovNewwork: Client Name must be configured");
    const std::string name = Op::kTypeName;
    auto succeed = [name, onSuccess = std::move(onSuccess)](const Out& output) {
      ZovNetworkEventHelper::logNetworkRequest(&name, "success");
      if (onSuccess) onSuccess(output);
    };
    auto fail = [name, onFail](const NetworkError& error) {
      ZovNetworkEventHelper::logNetworkRequest(&name, error.ToString());
      if (onFail) onFail(error);
    };
    auto read = [name, succeed, fail](const std::string& text, int32_t status) {
      Out output{};
      if (!IsBlank(text) && (!JsonNestingWithin(text) || !eng::json::FromJson(text, output))) {
        NetworkError error{ErrorState::Error, status, "Request Finished with Error! Unreadable reply to " + name};
        Log()->warn("!!!Caution!!! Network Fail. {}", error.ToString());
        fail(error);
        return;
      }
      succeed(output);
    };
    if (API->operation.method == "POST") {
      const std::string body = eng::json::ToJson(API->input);
      if (RequestLog::Enabled()) Log()->info("post request body {}", RequestLog::Body(body));
      const std::string address = NetworkExtensions::Encrpt(Address(API->operation.route), body);
      return NetworkManager::Instance().Post(address, body, std::move(read), std::move(fail));
    }
    return NetworkManager::Instance().Get(Address(API->operation.route), std::move(read), std::move(fail));
  }
};

}  // namespace ZovNetwork
