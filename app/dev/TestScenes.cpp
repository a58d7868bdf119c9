/*
 * Maps scene names to the functions that open them. A single table feeds both the list of names
 * and the lookup, so a scene added to it appears in both and in the error text. Opening takes the
 * first exact, case-sensitive match, runs its function and reports success.
 */
#include "app/dev/TestScenes.h"

#include <functional>
#include <map>

#include "app/dev/scenes/CollinderTest.h"
#include "app/dev/scenes/CommandBufferTest.h"
#include "app/dev/scenes/GLTest.h"
#include "app/dev/scenes/InitDemo.h"
#include "app/dev/scenes/LoadExamples.h"
#include "app/dev/scenes/ProtobufSerializerCheck.h"
#include "app/dev/scenes/VibrateTest.h"
#include "app/dev/scenes/XMLTest.h"
#include "app/dev/scenes/ZovEventTest.h"
#include "app/dev/scenes/ZovNetworkDemo.h"
#include "engine/base/Log.h"

namespace TestScenes {
namespace {

struct Scene {
  std::string name;
  std::function<void()> open;
};

const std::vector<Scene>& Table() {
  // Built on the first call and kept for the run, so the references handed out stay valid.
  static const std::vector<Scene> table = {
      {"CollinderTest", CollinderTest::Open},
      {"CommandBufferTest", CommandBufferTest::Open},
      {"ZovEventTest", ZovEventTest::Open},
      {"ZovNetwork.Demo", ZovNetworkDemo::Open},
      {"InitDemo", InitDemo::Open},
      {"GLTest", GLTest::Open},
      {"LoadExamples", LoadExamples::Open},
      {"ProtobufSerializerCheck", ProtobufSerializerCheck::Open},
      {"VibrateTest", VibrateTest::Open},
      {"XMLTest", XMLTest::Open},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Scene& s : Table()) out.push_back(s.name);
    return out;
  }();
  return names;
}

bool Open(const std::string& name, std::string* error) {
  for (const Scene& s : Table()) {
    if (s.name != name) continue;
    eng::GetLogger("TestScenes")->info("opening the test scene {}", name);
    s.open();
    return true;
  }
  if (error) {
    // Optional: a caller that passes null just gets false. The rejected name is cut to its first
    // 64 characters, so a long argument cannot swamp the list of known names.
    std::string known;
    for (const std::string& n : Names()) known += (known.empty() ? "" : ", ") + n;
    *error = "--test-scene: no scene named '" + name.substr(0, 64) + "' (" + known + ")";
  }
  return false;
}

}  // namespace TestScenes
