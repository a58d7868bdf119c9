#pragma once
// The platform's asynchronous advertising-identifier query: the identifier,
// whether tracking is allowed and an error text, delivered on the main thread.
// The game reaches it through AdvertisingId::Service(); the stand-in answers a
// frame later with a random UUID kept per data folder (AdvertisingIdStandIn),
// and tests put in a fake.
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct AdvertisingIdAnswer {
  std::string advertisingId;
  bool trackingEnabled = false;
  std::string error;
};

class AdvertisingIdService {
 public:
  using Callback = std::function<void(const AdvertisingIdAnswer&)>;
  virtual ~AdvertisingIdService() = default;
  // False when the query cannot be started; the callback then never runs.
  virtual bool RequestAdvertisingIdAsync(Callback onAnswer) = 0;
};

class AdvertisingId {
 public:
  static AdvertisingIdService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<AdvertisingIdService> service);
};

}  // namespace eng
