// The board's tools, the tip arrow, the theme materials and the image cache's
// placeholder come from the content the build packs: each reads, and the tools
// built from their templates are what the code model would be. The code-built
// stand-ins remain for a broken pack only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"
#include "tests/gameplay/TestWorld.h"

namespace {
namespace fs = std::filesystem;

// Runs the game's loaders against the packed content in the build folder. The managers are reset
// before and after a test because they are shared by the whole process, and content loaded by one
// test would otherwise reach the next.
class PackedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = fs::path(PIXOLET_BINARY_DIR) / "app" / "content";
    if (!fs::exists(content_ / "bundles")) {
      // A skip leaves SetUp before dir_ is set, but TearDown still runs. That is why it tests dir_
      // before ending a world that was never started.
      GTEST_SKIP() << "the content pack is not built (target pixolet_packed_content)";
    }
    dir_ = gameplay_test::TestFolder("pixolet_packed");
    ASSERT_TRUE(gameplay_test::StartWorld(dir_));
    // The order matters: old state is dropped first, then the folders are pointed at the pack, and
    // the source manager starts last so that it works from those folders.
    Assets::Reset();
    SourceManager::ResetForTests();
    Env::SetFolders(content_.string(), content_.string());
    SourceManager::Instance().InitSourceManager();
  }
  void TearDown() override {
    Assets::Reset();
    SourceManager::ResetForTests();
    if (!dir_.empty()) gameplay_test::EndWorld(dir_);
  }

  // Counts the renderers that have both a mesh and a material. A part whose mesh or material
  // failed to load is left out, so the totals expected below also show that the parts loaded
  // completely.
  static int Renderers(eng::SceneObject& obj) {
    std::vector<eng::MeshRenderer*> renderers;
    obj.GetComponentsInChildren(renderers, true);
    int drawable = 0;
    for (auto* r : renderers) drawable += (r->GetMesh() && r->GetMaterial()) ? 1 : 0;
    return drawable;
  }

  fs::path content_, dir_;
};

// Goes through four themes with three scene materials and one tile material each, 16 paths in all.
// The second load must return the same object, so a change made to a material is seen wherever it
// is used.
TEST_F(PackedContent, EveryThemeMaterialReadsAsOneSharedMaterial) {
  eng::LogCapture log;
  for (int theme = 0; theme < 4; ++theme) {
    const char* const* paths = SceneProxy::ThemeMaterials(theme);
    ASSERT_NE(paths, nullptr);
    std::vector<std::string> all(paths, paths + 3);
    all.push_back(DedodiZavo::TileProxy::ThemeMaterialPath(theme));
    for (const std::string& path : all) {
      SCOPED_TRACE(path);
      auto material = ResourcesManager::LoadMaterial(path);
      ASSERT_NE(material, nullptr);
      EXPECT_EQ(material->Name(), path);
      EXPECT_EQ(material->Shader(), eng::shaders::kLit);
      EXPECT_TRUE(material->HasProperty("_Color"));
      EXPECT_EQ(ResourcesManager::LoadMaterial(path), material) << "read once, shared by every tile";
    }
  }
  EXPECT_FALSE(log.Contains("not contain path")) << log.Text();
}

// Create can also succeed with the code-built model, so a non-null result proves little. The log
// must be free of missing paths and the object must carry the template's name.
TEST_F(PackedContent, TheTweezerComesFromItsTemplateWithEveryPartItMoves) {
  eng::LogCapture log;
  Tweezer* tweezer = Tweezer::Create({1, 2, 3});
  ASSERT_NE(tweezer, nullptr);
  EXPECT_FALSE(log.Contains("not contain path")) << log.Text();
  EXPECT_EQ(tweezer->Object().Name(), "Tweezer9");  // the template's, not the code model's "Tweezer"
  EXPECT_EQ(tweezer->GetTransform().Position(), glm::vec3(1, 2, 3));
  tweezer->scaleTweezer();  // bends the tips only when the hinged parts are there
  // The anchors are asserted first because the lines below follow them, and a null one would end
  // the whole test program instead of failing this test.
  ASSERT_NE(tweezer->m_LeftAnchor.Get(), nullptr);
  ASSERT_NE(tweezer->m_RightAnchor.Get(), nullptr);
  ASSERT_NE(tweezer->m_TopAnchor.Get(), nullptr);
  // A rotation other than zero shows that scaleTweezer found the left hinge and turned it.
  EXPECT_NE(tweezer->m_LeftAnchor->GetTransform().LocalEulerAngles(), glm::vec3(0.0f));
  ASSERT_NE(tweezer->BeadRenderer(), nullptr) << "the held bead shows the colour in play";
  EXPECT_NE(tweezer->BeadRenderer()->GetMesh(), nullptr);
  EXPECT_EQ(tweezer->m_BeadObject->GetTransform().LocalScale(), glm::vec3(7.0f));
  EXPECT_EQ(Renderers(tweezer->Object()), 4);
}

TEST_F(PackedContent, TheIronComesFromItsTemplateWithATriggerThatReachesThePegs) {
  eng::LogCapture log;
  Flatiron* iron = Flatiron::Create({0, 2.5f, 0});
  ASSERT_NE(iron, nullptr);
  EXPECT_FALSE(log.Contains("not contain path")) << log.Text();
  EXPECT_EQ(iron->Object().Name(), "Flatiron0");
  auto* box = iron->Object().GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  // Pressed 1.25 down from 2.5, the box reaches below the pegs' tops (0.72).
  EXPECT_LT(1.25f + box->Centre().y - box->Size().y * 0.5f, 0.72f);
  auto* body = iron->Object().GetComponent<eng::RigidBody>();
  ASSERT_NE(body, nullptr);
  // Kinematic and without gravity, the iron stays where the code puts it and does not fall onto
  // the board.
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_EQ(Renderers(iron->Object()), 2);
}

TEST_F(PackedContent, TheTipArrowAndThePlaceholderAreShipped) {
  auto asset = ResourcesManager::Load("Main/Prefab/Particle/GameTips/Prefabs/arrowObject.prefab",
                                      eng::AssetKind::Template);
  ASSERT_NE(asset, nullptr);
  eng::SceneObject* arrow = ResourcesManager::Instantiate(asset);
  ASSERT_NE(arrow, nullptr);
  EXPECT_GE(Renderers(*arrow), 1);
  // The root is set for this one load and cleared straight after, before the assertion can leave
  // the test, so later tests do not inherit it.
  eng::BuiltinResources::SetRoot(content_.string());
  auto placeholder = eng::BuiltinResources::Load<eng::Texture>("placeholder");
  eng::BuiltinResources::SetRoot("");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_GT(placeholder->Width(), 0);
}

}  // namespace
