#pragma once
// What the back-end client reads of the attribution data in force, the
// attribution SDK's device id, and the notice that the player's user category
// changed (raised with whether it did).
// The app's attribution manager implements it; without one the null service
// answers an organic player whose category never changes, with no device id.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/ServiceRegistry.h"

class IAttribution {
 public:
  using CategoryHandler = std::function<void(bool changed)>;
  virtual ~IAttribution() = default;
  virtual std::string UserCategory() = 0;
  virtual std::string MediaSource() = 0;
  virtual std::string AFChannel() = 0;
  virtual std::string CampaignID() = 0;
  // The attribution SDK's own device id ("" until it has one).
  virtual std::string AttributionDeviceId() { return ""; }
  // Each call adds the handler again; the token removes that one.
  virtual uint64_t AddUserCategoryChanged(CategoryHandler handler) = 0;
  virtual void RemoveUserCategoryChanged(uint64_t token) = 0;
};

template <>
struct eng::NullService<IAttribution> {
  static IAttribution& Get();
};
