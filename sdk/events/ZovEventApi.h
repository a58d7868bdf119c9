#pragma once
// What one event request is: the operation (route and method; the address is
// the event host in force + "/v2" + route), the input record (the enciphered
// batch as its one field "data") and the reply record, empty for every kind.
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovEventSystem {

struct ZovEventApiOperation {
  std::string route;
  std::string method = "POST";
  // The development host in debug set-up mode, else the production host.
  static std::string host();
  std::string Uri() const;
  std::string ToString() const { return "[" + method + "]:" + Uri(); }
};

struct ZovEventApiInput {
  virtual ~ZovEventApiInput() = default;
  std::string data;
  std::string ToString() const { return data; }
  template <class V>
  void Fields(V& v) {
    v("data", data);
  }
};

// The reply carries nothing the library reads.
struct ZovEventApiOutput {
  template <class V>
  void Fields(V&) {}
};

struct ZovMonetizationEventOperation : ZovEventApiOperation {
  ZovMonetizationEventOperation() { route = "/in-app-liquidate"; }
};
struct ZovBehaviorEventOperation : ZovEventApiOperation {
  ZovBehaviorEventOperation() { route = "/in-app-behavior"; }
};
struct ZovAdSDKInternalEventOperation : ZovEventApiOperation {
  ZovAdSDKInternalEventOperation() { route = "/in-app-ad"; }
};

struct ZovMonetizationEventInput : ZovEventApiInput {};
struct ZovBehaviorEventInput : ZovEventApiInput {};
struct ZovAdSDKInternalEventInput : ZovEventApiInput {};

struct ZovMonetizationEventOutput : ZovEventApiOutput {};
struct ZovBehaviorEventOutput : ZovEventApiOutput {};
struct ZovAdSDKInternalEventOutput : ZovEventApiOutput {};

// One request's three parts, each made with its default constructor.
template <class TOperation, class TInput, class TOutput>
struct ZovEventApi {
  TOperation operation;
  TInput input;
  TOutput output;
};

}  // namespace ZovEventSystem
