#pragma once
// Test scene "ZovNetwork.Demo": configures the request layer with its own
// client name and the configured back-end bases, then asks the back end for
// its time and logs "returned utc time: " with the answer.
#include "engine/scene/Component.h"

class ZovNetworkDemo : public eng::Component {
 public:
  static constexpr const char* kClientName = "iOS_Tamberly";
  static void Open();

  void OnCreated() override;
  void OnStart() override;
};
