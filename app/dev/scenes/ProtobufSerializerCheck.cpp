/*
 * Checks that a Protocol Buffers message survives a round trip. Creating the component builds a
 * nested sample, serializes it to a string, parses that into a second message and compares the
 * two, leaving the result in a flag and in the log.
 */
#include "app/dev/scenes/ProtobufSerializerCheck.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/message_differencer.h>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace {

namespace pb = google::protobuf;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ProtobufSerializerCheck");
  return log;
}

pb::Value Numbers(std::initializer_list<double> values) {
  pb::Value v;
  // mutable_list_value selects the list kind of the value; with no numbers at all the value would
  // stay unset.
  for (double d : values) v.mutable_list_value()->add_values()->set_number_value(d);
  return v;
}

pb::Struct Sample() {
  pb::Struct s;
  auto& f = *s.mutable_fields();
  f["v2"] = Numbers({2, 2});
  f["v3"] = Numbers({2, 2, 0});
  // Struct stores numbers as doubles, so the integer 10 travels as 10.0.
  f["i"].set_number_value(10);
  auto& dic = *f["Dic"].mutable_struct_value()->mutable_fields();
  dic["a"].set_number_value(1);
  dic["b"].set_number_value(2);
  auto* list = f["List"].mutable_list_value();
  *list->add_values() = Numbers({0, 0});
  *list->add_values() = Numbers({1, 1});
  return s;
}

}  // namespace

void ProtobufSerializerCheck::OnCreated() {
  const pb::Struct sample = Sample();
  const std::string bytes = sample.SerializeAsString();
  pb::Struct back;
  // Compares the messages and not their bytes, since map fields have no fixed order when
  // serialized.
  roundTripped = back.ParseFromString(bytes) && pb::util::MessageDifferencer::Equals(sample, back);
  Log()->info("sample record: {} bytes, read back {}", bytes.size(), roundTripped ? "whole" : "damaged");
}

void ProtobufSerializerCheck::Open() {
  TestSceneKit kit("ProtobufSerializerCheck");
  kit.Label("Note", "writes and reads a sample record (see the log)");
  kit.Root()->AddComponent<ProtobufSerializerCheck>();
}
