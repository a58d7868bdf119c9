/*
 * Builds scene objects from JSON template text and checks the nodes, fields, references and
 * callbacks that come out. Two components registered under KernelTest names give the templates
 * something to fill: each reads its own fields, and Mover also records what it saw in its created
 * callback. The text is passed in directly or looked up by path, first through a source hook and
 * then in a folder of .json files. Folder, hook and asset resolver are set through static calls,
 * so the fixture resets them around each test and gives the test a temporary folder of its own.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Templates.h"
#include "tests/engine/KernelFixture.h"

namespace {

namespace fs = std::filesystem;

class Beacon : public eng::Component {
 public:
  int pulses = 1;
  void ReadFields(eng::TemplateFields& f) override { f.Read("pulses", pulses); }
};
// Templates find the component by this string in their "type" entry, not by the C++ class name, so
// the JSON in the tests must match it exactly.
PIXOLET_REGISTER_COMPONENT(Beacon, "KernelTest.Beacon")

class Mover : public eng::Component {
 public:
  float speed = 1;
  std::string label = "none";
  bool loop = false;
  glm::vec3 offset{0};
  glm::vec4 tint{1};
  std::vector<int> steps;
  std::vector<glm::vec2> path;
  eng::Ref<eng::SceneObject> target;
  eng::Ref<Beacon> beacon;
  // Holds the path as written, or whatever the asset resolver turned it into when one is set.
  std::string clip;
  // What the component saw when its first callback ran.
  bool targetReadyWhenCreated = false;
  int createdCount = 0;

  // Each call pairs a JSON key with the member to fill. A value of the wrong kind leaves the
  // member at its initializer, which is why the initial values above are chosen to differ from
  // those in kRig.
  void ReadFields(eng::TemplateFields& f) override {
    f.Read("speed", speed);
    f.Read("label", label);
    f.Read("loop", loop);
    f.Read("offset", offset);
    f.Read("tint", tint);
    f.Read("steps", steps);
    f.Read("path", path);
    f.NodeRef("target", target);
    f.ComponentRef("beacon", beacon);
    f.AssetPath("clip", clip);
  }

 protected:
  void OnCreated() override {
    ++createdCount;
    // Recorded inside the callback because a check made after instantiation could not tell a
    // reference resolved in time from one filled in later.
    targetReadyWhenCreated = static_cast<bool>(target);
  }
};
PIXOLET_REGISTER_COMPONENT(Mover, "KernelTest.Mover")

const char* kRig = R"({
  "name": "Rig",
  "layer": 5,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "KernelTest.Mover", "fields": {
      "speed": 2.5, "label": "珠", "loop": true, "offset": {"x": 1, "y": 2, "z": 3},
      "tint": "#FF000080", "steps": [1, 2, 3], "path": [[0, 1], [2, 3]],
      "target": "Arm/Hand", "beacon": {"node": "Arm"}, "clip": "Sounds/click",
      "unknownField": 1}},
    {"type": "KernelTest.NoSuchThing", "fields": {}}
  ],
  "children": [
    {"name": "Arm", "components": {"KernelTest.Beacon": {"pulses": 4}},
     "children": [{"name": "Hand", "active": false, "components": [{"type": "KernelTest.Mover"}]}]}
  ]
})";

class TemplateTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    eng::Templates::Reset();
    // The process id keeps test processes that run at the same time out of each other's folder;
    // the removal below clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("pixolet-templates-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Main has to exist beforehand, since opening an output stream does not create directories.
    fs::create_directories(dir / "Main");
  }
  void TearDown() override {
    eng::Templates::Reset();
    fs::remove_all(dir);
    KernelTest::TearDown();
  }
  void Write(const std::string& path, const std::string& text) {
    // Takes the path without its extension, just as Instantiate does. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before the test loads it.
    std::ofstream(dir / (path + ".json"), std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(TemplateTest, BuildsNodesFieldsAndReferencesBeforeAnyCallback) {
  eng::LogCapture log;
  eng::SceneObject* parent = eng::SceneObject::Create("Parent");
  eng::SceneObject* rig = eng::Templates::InstantiateFromText(kRig, parent, "Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Parent(), parent);
  EXPECT_EQ(rig->Name(), "Rig");
  EXPECT_EQ(rig->Layer(), 5);
  EXPECT_EQ(rig->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(rig->GetTransform().LocalScale(), glm::vec3(2));

  auto* mover = rig->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->label, "珠");
  EXPECT_TRUE(mover->loop);
  EXPECT_EQ(mover->offset, glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(mover->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(mover->tint.g, 0.0f);
  // The tint is #FF000080: its last pair, hex 80, is 128, so alpha is 128 / 255, about 0.502.
  EXPECT_NEAR(mover->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(mover->steps, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(mover->path.size(), 2u);
  EXPECT_EQ(mover->path[1], glm::vec2(2, 3));
  EXPECT_EQ(mover->clip, "Sounds/click");

  eng::SceneObject* hand = rig->FindChild("Arm/Hand");
  ASSERT_NE(hand, nullptr);
  // Reference paths start below the node that owns the component, so "Arm/Hand" does not include
  // the rig's own name.
  EXPECT_EQ(mover->target.Get(), hand);
  EXPECT_TRUE(mover->targetReadyWhenCreated) << "references resolve before the created callback";
  ASSERT_TRUE(mover->beacon);
  // The reference names just the node Arm; the Beacon is found on it by the member's type. Its 4
  // pulses come from the other way to list components, an object keyed by type name.
  EXPECT_EQ(mover->beacon->pulses, 4);
  EXPECT_EQ(&mover->beacon->Object(), rig->FindChild("Arm"));

  // The inactive node is built, its component waits for activation.
  EXPECT_FALSE(hand->ActiveSelf());
  auto* handMover = hand->GetComponent<Mover>();
  ASSERT_NE(handMover, nullptr);
  EXPECT_EQ(handMover->createdCount, 0);
  // Activation runs the created callback at once, without a frame in between, and just one time.
  hand->SetActive(true);
  EXPECT_EQ(handMover->createdCount, 1);

  // The unknown type costs a log line and that one component; the rest of the rig is still built,
  // as the checks above have shown.
  EXPECT_TRUE(log.Contains("unknown component type 'KernelTest.NoSuchThing'"));
  // Created has already run during instantiation, but the start is checked after a frame has
  // passed.
  Frames(1);
  EXPECT_TRUE(mover->HasStarted());
}

TEST_F(TemplateTest, BadReferencesAndWrongKindsAreLoggedAndKeepDefaults) {
  eng::LogCapture log;
  eng::SceneObject* object = eng::Templates::InstantiateFromText(R"({
    "name": "Broken",
    "components": [{"type": "KernelTest.Mover", "fields": {
      "speed": "fast", "target": "Nowhere", "beacon": "", "offset": [1, "x", 3]}}]
  })");
  ASSERT_NE(object, nullptr);
  auto* mover = object->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 1.0f);
  // One bad element rejects the whole vector: [1, "x", 3] leaves (0, 0, 0), not (1, 0, 3).
  EXPECT_EQ(mover->offset, glm::vec3(0));
  EXPECT_FALSE(mover->target);
  EXPECT_FALSE(mover->beacon);
  EXPECT_TRUE(log.Contains("field 'speed'"));
  // The log quotes the path that led to no node, so the faulty template entry can be found.
  EXPECT_TRUE(log.Contains("'Nowhere'"));
  EXPECT_TRUE(log.Contains("field 'beacon' wants a KernelTest.Beacon"));
}

TEST_F(TemplateTest, InstantiatesByPathFromTheFolderAndTheSourceHook) {
  eng::LogCapture log;
  Write("Main/Beacon", R"({"name": "FromFolder", "components": [{"type": "KernelTest.Beacon", "fields": {"pulses": 2}}]})");
  // The text breaks off after its first member, so the file is found but cannot be parsed. That
  // gives a different message from a missing file.
  Write("Main/Malformed", R"({"name": "Half", )");
  eng::Templates::SetFolder(dir.string());

  eng::SceneObject* a = eng::Templates::Instantiate("Main/Beacon");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "FromFolder");
  EXPECT_EQ(a->GetComponent<Beacon>()->pulses, 2);
  eng::SceneObject* b = eng::Templates::Instantiate("Main/Beacon");
  ASSERT_NE(b, nullptr);
  // Every call builds a new object, even from the same path.
  EXPECT_NE(a, b);

  EXPECT_EQ(eng::Templates::Instantiate("Main/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("template 'Main/Missing' not found"));
  EXPECT_EQ(eng::Templates::Instantiate("Main/Malformed"), nullptr);
  EXPECT_TRUE(log.Contains("template 'Main/Malformed' is malformed"));
  // Neither a path that climbs out of the folder nor an absolute one yields an object.
  EXPECT_EQ(eng::Templates::Instantiate("../outside"), nullptr);
  EXPECT_EQ(eng::Templates::Instantiate("/etc/passwd"), nullptr);

  // The hook is asked before the folder: Main/Beacon also exists as a file named FromFolder, yet
  // FromBundle comes back. Returning nullopt means the hook has no such template and passes the
  // question on to the folder.
  eng::Templates::SetSource([](const std::string& path) -> std::optional<std::string> {
    if (path != "Main/Beacon") return std::nullopt;
    return std::string(R"({"name": "FromBundle"})");
  });
  EXPECT_EQ(eng::Templates::Instantiate("Main/Beacon")->Name(), "FromBundle");
  Write("Main/Other", R"({"name": "Other"})");
  EXPECT_EQ(eng::Templates::Instantiate("Main/Other")->Name(), "Other") << "the folder answers what the source lacks";
}

TEST_F(TemplateTest, AssetPathsGoThroughTheResolver) {
  eng::LogCapture log;
  // For an asset path, nullopt means the asset is unknown. The field then ends up empty and the
  // path is logged, instead of the raw path staying in the field.
  eng::Templates::SetAssetResolver([](const std::string& path) -> std::optional<std::string> {
    if (path == "Sounds/click") return "bundle:sounds/click.ogg";
    return std::nullopt;
  });
  auto* found = eng::Templates::InstantiateFromText(
      R"({"components": [{"type": "KernelTest.Mover", "fields": {"clip": "Sounds/click"}}]})");
  auto* missing = eng::Templates::InstantiateFromText(
      R"({"components": [{"type": "KernelTest.Mover", "fields": {"clip": "Sounds/gone"}}]})");
  // An asset that cannot be resolved does not stop the object from being built.
  ASSERT_TRUE(found && missing);
  EXPECT_EQ(found->GetComponent<Mover>()->clip, "bundle:sounds/click.ogg");
  EXPECT_EQ(missing->GetComponent<Mover>()->clip, "");
  EXPECT_TRUE(log.Contains("asset 'Sounds/gone'"));
}

TEST_F(TemplateTest, NonNodeTextGivesNull) {
  eng::LogCapture log;
  // Well-formed JSON is not enough: an array cannot describe a node.
  EXPECT_EQ(eng::Templates::InstantiateFromText("[1, 2]"), nullptr);
  EXPECT_EQ(eng::Templates::InstantiateFromText(""), nullptr);
  // The failed calls must not leave a half-built object in the world.
  EXPECT_EQ(eng::World::Get().ObjectCount(), 0u);
}

}  // namespace
