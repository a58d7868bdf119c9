// Materials and meshes written as records (".mat" files, template fields), and
// the renderer, box collider and rigid body read from templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/MeshRecord.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

namespace {

// The blend and colour differ from what an empty record gives, so a key that is parsed but never
// applied to the material fails here.
TEST(MaterialRecordTest, AFullRecordSetsEveryPart) {
  std::string error;
  auto m = eng::ReadMaterialText(R"({"shader": "Unlit", "queue": 3000, "blend": "alpha", "cull": "off",
      "depthWrite": false, "depthTest": true, "floats": {"_Glossiness": 0.25},
      "colors": {"_Color": [0.5, 0.25, 1, 0.75]}, "vectors": {"_ShadowPlane": [0, -140, 360, 400]},
      "comment": "unknown keys are skipped"})",
                                 "Main/Material/Test.mat", &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->Name(), "Main/Material/Test.mat");
  EXPECT_EQ(m->Shader(), "Unlit");
  EXPECT_EQ(m->RenderQueue(), 3000);
  EXPECT_EQ(m->Blend(), eng::BlendMode::Alpha);
  EXPECT_EQ(m->Cull(), eng::CullMode::Off);
  EXPECT_FALSE(m->DepthWrite());
  EXPECT_TRUE(m->DepthTest());
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  // 0.5, 0.25, 1 and 0.75 are exact in binary, so the colour can be compared with == and needs no
  // tolerance.
  EXPECT_EQ(m->Color(), glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
  EXPECT_EQ(m->GetVector("_ShadowPlane"), glm::vec4(0, -140, 360, 400));
}

// No key is required: an empty object is a readable record and gives a usable material, not an
// error.
TEST(MaterialRecordTest, AnEmptyRecordIsAPlainLitMaterial) {
  std::string error;
  auto m = eng::ReadMaterialText("{}", "plain", &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->Shader(), eng::shaders::kLit);
  EXPECT_EQ(m->Blend(), eng::BlendMode::Opaque);
  EXPECT_EQ(m->Color(), glm::vec4(1.0f));
}

// One bad value refuses the whole record. The result is null, not a material with the good parts
// kept.
TEST(MaterialRecordTest, AValueOfTheWrongKindMakesTheRecordUnreadable) {
  // The less obvious cases are 2.5, a number but not a whole one, a colour with five parts, and
  // 1e999, which is beyond the range of a double and so cannot be stored as a finite number.
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"shader": 3})",
      R"({"shader": ""})",
      R"({"queue": 2.5})",
      R"({"blend": "sideways"})",
      R"({"cull": true})",
      R"({"depthWrite": "yes"})",
      R"({"floats": {"_Glossiness": "shiny"}})",
      R"({"floats": [1]})",
      R"({"colors": {"_Color": [1, 0, 0, 1, 5]}})",
      R"({"colors": {"_Color": "red"}})",
      R"({"vectors": {"_V": [1e999, 0, 0, 0]}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(eng::ReadMaterialText(text, "Bad.mat", &error), nullptr);
    // The name passed in has to appear in the message, so that a bad record can be traced to its
    // source.
    EXPECT_NE(error.find("material Bad.mat: "), std::string::npos) << error;
  }
}

TEST(MeshRecordTest, EachBuiltInMeshByItsRecordAndBadRecordsGiveNone) {
  struct Case {
    const char* record;
    bool ok;
    // All zeros means the size is not checked; the quad's {2, 4, 0} still counts as a size.
    glm::vec3 size;  // of the mesh's bounds, when ok and checked
  };
  // The cylinder's leading 0.5 is a radius: it comes out as 1 across x and y. Sizes of zero or
  // below are refused for the quad and the box, as are a missing third number and a record that is
  // not an object.
  const Case cases[] = {
      {R"({"box": [1, 2, 3]})", true, {1, 2, 3}},
      {R"({"quad": [2, 4]})", true, {2, 4, 0}},
      {R"({"cylinder": [0.5, 0, 2]})", true, {1, 1, 2}},
      {R"({"bead": "loose", "level": 1})", true, {0, 0, 0}},
      {R"({"pegTile": true})", true, {0, 0, 0}},
      {R"({"box": [1, 2]})", false, {}},
      {R"({"box": [1, -2, 3]})", false, {}},
      {R"({"quad": [0, 1]})", false, {}},
      {R"({"cylinder": [0.5, 2, 1]})", false, {}},
      {R"({"bead": "square"})", false, {}},
      {R"({"bead": "fused", "level": "fine"})", false, {}},
      {R"({"sphere": 1})", false, {}},
      {R"("box")", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    std::string error;
    auto mesh = eng::ReadMeshRecord(eng::json::Json::parse(c.record), &error);
    EXPECT_EQ(mesh != nullptr, c.ok) << error;
    // A refused record has no mesh to measure, and a zero size marks a case that is checked for
    // loading only.
    if (!mesh || c.size == glm::vec3(0.0f)) continue;
    const glm::vec3 size = mesh->LocalBounds().Size();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f) << i;
  }
}

// World::Get() hands out one shared world, so it is cleared before each test as well as after, and
// objects left by another test cannot get in.
class RecordTemplates : public ::testing::Test {
 protected:
  void SetUp() override { eng::World::Get().Clear(); }
  void TearDown() override { eng::World::Get().Clear(); }
};

// The mesh and material fields hold the records in place, in the same form as the tests above read
// on their own.
TEST_F(RecordTemplates, RendererColliderAndBodyReadTheirFields) {
  eng::SceneObject* root = eng::Templates::InstantiateFromText(R"({
    "name": "Tool",
    "components": [
      {"type": "BoxCollider", "fields": {"size": [1.6, 3, 2.2], "centre": [0, -1.2, 0], "trigger": true}},
      {"type": "RigidBody", "fields": {"kinematic": true, "useGravity": false, "mass": 2}}
    ],
    "children": [{"name": "Plate", "components": [{"type": "MeshRenderer", "fields": {
      "mesh": {"box": [1, 0.5, 2]}, "material": {"colors": {"_Color": [1, 0, 0, 1]}}, "sortingOrder": 3,
      "castShadows": false}}]}]
  })");
  // The pointer checks are ASSERTs because the lines after them dereference the result; going on
  // with a null would crash the run.
  ASSERT_NE(root, nullptr);
  auto* box = root->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), glm::vec3(1.6f, 3.0f, 2.2f));
  EXPECT_EQ(box->Centre(), glm::vec3(0, -1.2f, 0));
  EXPECT_TRUE(box->IsTrigger());
  auto* body = root->GetComponent<eng::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
  auto* plate = root->FindChild("Plate");
  ASSERT_NE(plate, nullptr);
  auto* r = plate->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->GetMesh(), nullptr);
  // The box is [1, 0.5, 2], so its third number must come back as the depth along z.
  EXPECT_NEAR(r->GetMesh()->LocalBounds().Size().z, 2.0f, 1e-4f);
  ASSERT_NE(r->GetMaterial(), nullptr);
  EXPECT_EQ(r->GetMaterial()->Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(r->SortingOrder(), 3);
  EXPECT_FALSE(r->CastShadows());
}

// A bad field does not stop the template: the object and its renderer are still made, with the
// mesh and material null.
TEST_F(RecordTemplates, AnUnreadableMeshOrMaterialIsLoggedAndLeftUnset) {
  // The capture has to exist before the template is read, since the messages are logged during
  // that call.
  eng::LogCapture log;
  eng::SceneObject* root = eng::Templates::InstantiateFromText(R"({
    "name": "Broken", "components": [{"type": "MeshRenderer", "fields": {
      "mesh": {"box": "big"}, "material": {"blend": "sideways"}}}]
  })", nullptr, "Broken.prefab");
  ASSERT_NE(root, nullptr);
  auto* r = root->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetMesh(), nullptr);
  EXPECT_EQ(r->GetMaterial(), nullptr);
  EXPECT_FALSE(r->IsDrawable());
  // The log must name both the template and the key at fault, quotes included, for each of the two
  // broken records.
  EXPECT_TRUE(log.Contains("Broken.prefab")) << log.Text();
  EXPECT_TRUE(log.Contains("\"box\"")) << log.Text();
  EXPECT_TRUE(log.Contains("\"blend\"")) << log.Text();
}

}  // namespace
