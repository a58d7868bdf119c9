#pragma once
// The advertising id on a desktop: a random UUID made on the first query of an
// install and kept in <data folder>/services/advertising-id.txt; each answer
// comes on the next frame with tracking allowed. Without a data folder the id
// lasts for the process.
#include "engine/services/AdvertisingId.h"

namespace eng {

class AdvertisingIdStandIn : public AdvertisingIdService {
 public:
  bool RequestAdvertisingIdAsync(Callback onAnswer) override;
  // The install's id, made and kept on first use.
  std::string InstallId();
  static std::string RandomUuid();

 private:
  std::string processId_;
};

}  // namespace eng
