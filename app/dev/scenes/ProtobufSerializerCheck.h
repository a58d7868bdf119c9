#pragma once
// Test scene: builds a sample record (two vectors, a number, a small map and a
// list of points) as a Protocol Buffers message, writes it and reads it back.
#include "engine/scene/Component.h"

class ProtobufSerializerCheck : public eng::Component {
 public:
  static void Open();
  void OnCreated() override;
  // Whether the sample came back as written (logged).
  bool roundTripped = false;
};
