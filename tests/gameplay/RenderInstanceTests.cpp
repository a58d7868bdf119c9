// Draw agents: stable ids, batches of 1022 with a remainder, per-instance arrays
// aligned with the matrices, rebuilds only after a change.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "core/config/Global.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "gameplay/scene/BuffMgr.h"
#include "gameplay/scene/CommandBufferManager.h"

namespace {

// Drives the batched draw agents, and the older drawer beside them, without looking at a picture:
// instances go in as matrices, a rebuild turns them into command buffers, and the tests read those
// buffers back. For the agents the buffers are found on the main camera, for the older drawer on
// the drawer itself. Adding or changing an instance shows up in the buffers only after
// RebuildIfNeeded, or after a whole frame for agents held by the manager. The world, scheduler,
// render system and clock are shared by the process, so SetUp resets them before it makes a new
// camera and agent.
class RenderInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::RenderSystem::Get().ResetForTests();
    eng::Clock::Get().UseFakeClock(true);
    auto* cam = eng::SceneObject::Create("Main Camera");
    camera = cam->AddComponent<eng::Camera>();
    camera->SetAsMain();
    agent = std::make_unique<CommandBufferAgent>("Node", eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 2),
                                                 std::make_shared<eng::Material>(eng::shaders::kLit, "Bead"));
    agent->Init();
  }
  void TearDown() override { eng::World::Get().Clear(); }

  // The x position serves as a label: glm keeps the translation in column 3, so an instance made
  // with At(2) is recognised later by matrix[3].x == 2.
  static MatrixData At(float x, bool active = true) {
    MatrixData d;
    d.matrix = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0));
    d.active = active;
    return d;
  }
  // Pairs the name of each attached buffer with the number of matrices in its first command, in
  // the order the camera lists them. A buffer without commands makes at(0) throw, which fails the
  // test instead of passing as an empty batch.
  std::vector<std::pair<std::string, int>> AttachedBatches() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& b : camera->CommandBuffers(eng::CameraEvent::AfterOpaque)) {
      out.emplace_back(b->Name(), static_cast<int>(b->Commands().at(0).matrices.size()));
    }
    return out;
  }

  // Set by SetUp and never deleted here; it must not be used once TearDown has cleared the world.
  eng::Camera* camera = nullptr;
  std::unique_ptr<CommandBufferAgent> agent;
};

TEST_F(RenderInstance, BatchesOfActiveInstancesWithARemainderBuffer) {
  struct Case {
    int active, inactive;
    std::vector<std::pair<std::string, int>> batches;
  };
  // 2500 is two full batches and 456 left over. Exactly 1022 leaves no remainder, so no "other"
  // buffer may appear. With 1021 active and 5 inactive, counting the inactive ones would give
  // 1026, a full batch and 4 over, so this case shows they are left out. With nothing active no
  // buffer is attached.
  const std::vector<Case> cases = {
      {2500, 0, {{"0", 1022}, {"1", 1022}, {"other", 456}}},
      {1022, 0, {{"0", 1022}}},
      {1021, 5, {{"other", 1021}}},
      {0, 3, {}},
  };
  for (const auto& c : cases) {
    // The same agent serves all the cases, so Init has to drop the instances of the case before;
    // otherwise the second case would still count the first 2500.
    agent->Init();
    for (int i = 0; i < c.active; ++i) agent->AddTransform(At(float(i)));
    for (int i = 0; i < c.inactive; ++i) agent->AddTransform(At(-1.0f, false));
    agent->RebuildIfNeeded();
    EXPECT_EQ(AttachedBatches(), c.batches) << c.active << " active";
    // The agent's own counters must agree with the buffers: 2 * 1022 + 456 = 2500.
    EXPECT_EQ(agent->BatchCount() * 1022 + agent->OtherCount(), c.active);
  }
}

TEST_F(RenderInstance, IdsStayWhenAnotherInstanceIsRemovedAndFreedSlotsAreReused) {
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(agent->AddTransform(At(float(i))));
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_TRUE(agent->RemoveTransform(1));
  // The slot is already free, so a second removal reports false and must not free it twice; a
  // doubled entry could later give one id to two instances.
  EXPECT_FALSE(agent->RemoveTransform(1));
  EXPECT_EQ(agent->Find(1), nullptr);
  // Each id was also its x position, so a removal that shifted the later instances down would show
  // here as a wrong x.
  for (int id : {0, 2, 3, 4}) {
    ASSERT_NE(agent->Find(id), nullptr);
    EXPECT_FLOAT_EQ(agent->Find(id)->matrix[3].x, float(id));
  }
  // Changes to a later id still reach that instance.
  ASSERT_TRUE(agent->UpdateTransfom(4, glm::translate(glm::mat4(1.0f), glm::vec3(40, 0, 0))));
  // Switching an instance off keeps its id and slot; it only drops out of the active list.
  ASSERT_TRUE(agent->UpdateTransfom(3, false));
  // Updates to a removed id or to one never handed out return false.
  EXPECT_FALSE(agent->UpdateTransfom(1, true));
  EXPECT_FALSE(agent->UpdateTransfom(99, glm::mat4(1.0f)));
  agent->RebuildIfNeeded();
  ASSERT_EQ(agent->ActiveList().size(), 3u);  // 0, 2, 4 in id order
  EXPECT_FLOAT_EQ(agent->ActiveList()[0].matrix[3].x, 0.0f);
  EXPECT_FLOAT_EQ(agent->ActiveList()[1].matrix[3].x, 2.0f);
  EXPECT_FLOAT_EQ(agent->ActiveList()[2].matrix[3].x, 40.0f);
  // The freed id 1 is handed out first, and only then does numbering go on at 5. The live count is
  // 6 because the inactive id 3 still counts: 0, 2, 3 and 4, then 1 and 5.
  EXPECT_EQ(agent->AddTransform(At(7)), 1);
  EXPECT_EQ(agent->AddTransform(At(8)), 5);
  EXPECT_EQ(agent->LiveCount(), 6);
}

TEST_F(RenderInstance, PerInstanceArraysStayAlignedWithTheMatrices) {
  MatrixData a = At(0), b = At(1), c = At(2);
  a.vectorDatas = {{"_Color", {1, 0, 0, 1}}};
  a.floatDatas = {{"_Glossiness", 0.25f}};
  b.floatDatas = {{"_Glossiness", 0.75f}};  // no colour
  // Only the last instance has "_Extra", so its array must be filled in for the two instances
  // before it.
  c.vectorDatas = {{"_Color", {0, 0, 1, 1}}, {"_Extra", {1, 2, 3, 4}}};
  agent->AddTransform(a);
  agent->AddTransform(b);
  agent->AddTransform(c);
  agent->RebuildIfNeeded();
  const auto& buffers = camera->CommandBuffers(eng::CameraEvent::AfterOpaque);
  ASSERT_EQ(buffers.size(), 1u);
  const auto& cmd = buffers[0]->Commands().at(0);
  EXPECT_TRUE(cmd.instanced);
  ASSERT_EQ(cmd.matrices.size(), 3u);
  const auto* colors = cmd.block.GetVectorArray("_Color");
  const auto* gloss = cmd.block.GetFloatArray("_Glossiness");
  const auto* extra = cmd.block.GetVectorArray("_Extra");
  // Checked before the pointers are dereferenced below.
  ASSERT_TRUE(colors && gloss && extra);
  // The missing colour of b becomes a zero entry. Without it c's blue would move to index 1 and be
  // drawn with b's matrix.
  EXPECT_EQ(*colors, (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}}));
  EXPECT_EQ(*gloss, (std::vector<float>{0.25f, 0.75f, 0.0f}));
  EXPECT_EQ(*extra, (std::vector<glm::vec4>{{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 4}}));
}

TEST_F(RenderInstance, RebuildsOnlyAfterAChangeAndDetachesOldBuffers) {
  agent->AddTransform(At(0));
  agent->RebuildIfNeeded();
  // A copy, not a reference, so that the comparisons below are with the buffers as they were after
  // the first rebuild.
  auto first = camera->CommandBuffers(eng::CameraEvent::AfterOpaque);
  ASSERT_EQ(first.size(), 1u);
  agent->RebuildIfNeeded();
  EXPECT_EQ(camera->CommandBuffers(eng::CameraEvent::AfterOpaque), first);
  // Marks the agent as changed though no instance did, so the next rebuild must make a new buffer
  // and detach the old one: the count stays 1 but the buffer is another object.
  agent->ForceUpdate();
  agent->RebuildIfNeeded();
  ASSERT_EQ(camera->CommandBuffers(eng::CameraEvent::AfterOpaque).size(), 1u);
  EXPECT_NE(camera->CommandBuffers(eng::CameraEvent::AfterOpaque)[0], first[0]);
  agent->RemoveCommandBuffers();
  EXPECT_TRUE(camera->CommandBuffers(eng::CameraEvent::AfterOpaque).empty());
}

TEST_F(RenderInstance, EachEventAndPassDrawsOnceAtItsEvent) {
  CommandBufferAgent two("Tile", eng::MeshFactory::SharedPegTile(), std::make_shared<eng::Material>(),
                         {{eng::CameraEvent::AfterOpaque, 0}, {eng::CameraEvent::BeforeTransparent, 1}});
  two.Init();
  two.AddTransform(At(0));
  two.RebuildIfNeeded();
  const auto& opaque = camera->CommandBuffers(eng::CameraEvent::AfterOpaque);
  const auto& later = camera->CommandBuffers(eng::CameraEvent::BeforeTransparent);
  ASSERT_EQ(opaque.size(), 1u);
  ASSERT_EQ(later.size(), 1u);
  ASSERT_EQ(opaque[0]->Commands().size(), 1u);
  EXPECT_EQ(opaque[0]->Commands()[0].pass, 0);
  EXPECT_EQ(later[0]->Commands()[0].pass, 1);
  eng::RenderSystem::Get().RenderFrame();
  // One draw for each event and pass pair. The fixture's own agent has no instances here and adds
  // none.
  EXPECT_EQ(eng::RenderSystem::Get().LastFrameDrawCalls(), 2);
}

TEST_F(RenderInstance, ManagerFindsAgentsByNameAndRebuildsAtTheEndOfTheFrame) {
  EXPECT_FALSE(Global::IsActiveBufferMode());  // the game keeps this path switched off
  auto& manager = CommandBufferManager::Instance();
  manager.AddAgent(std::make_unique<CommandBufferAgent>(
      CommandBufferManager::kNodeAgent, eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 2),
      std::make_shared<eng::Material>()));
  manager.AddAgent(std::make_unique<CommandBufferAgent>(CommandBufferManager::kTileAgent,
                                                        eng::MeshFactory::SharedPegTile(),
                                                        std::make_shared<eng::Material>()));
  manager.Init();
  ASSERT_NE(manager.Get("Tile"), nullptr);
  EXPECT_EQ(manager.Get("Tile")->Name(), "Tile");
  EXPECT_EQ(manager.Get("Missing"), nullptr);
  for (int i = 0; i < 3; ++i) manager.Get("Node")->AddTransform(At(float(i)));
  // Adding instances attaches nothing by itself; the frame run below does the rebuild, with no
  // call to RebuildIfNeeded.
  EXPECT_TRUE(camera->CommandBuffers(eng::CameraEvent::AfterOpaque).empty());
  eng::Runtime::Get().RunFrame();
  // The one buffer holds the three "Node" instances; the "Tile" agent is empty and attaches none.
  EXPECT_EQ(camera->CommandBuffers(eng::CameraEvent::AfterOpaque).size(), 1u);
  manager.Clear();
  EXPECT_TRUE(camera->CommandBuffers(eng::CameraEvent::AfterOpaque).empty());
}

TEST_F(RenderInstance, OlderDrawerMovesFinishedBeadsBetweenItsTwoMeshes) {
  auto& buff = BuffMgr::Instance();
  buff.mMesh = eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 2);
  buff.mFinishMesh = eng::MeshFactory::SharedBead(eng::BeadModel::Fused, 2);
  buff.mMat = std::make_shared<eng::Material>();
  buff.Init();
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 4));
  const int a = buff.AddTransform(m, {1, 0, 0, 1});
  const int b = buff.AddTransform(m, {0, 1, 0, 1});
  ASSERT_TRUE(buff.RemoveTransform(a));
  EXPECT_TRUE(buff.ChangeMesh(b, m, true));
  // The id was removed above, so there is no instance to move to the other mesh.
  EXPECT_FALSE(buff.ChangeMesh(a, m, true));
  buff.RebuildIfNeeded();
  const auto& buffers = buff.Buffers();
  ASSERT_EQ(buffers.size(), 2u);  // base list and finish list, one instance each
  const auto& base = buffers[0]->Commands().at(0);
  const auto& finish = buffers[1]->Commands().at(0);
  // The matrix passed in had y = 0. The entry in the base list is kept but moved up to 10000,
  // instead of being taken out of the list.
  EXPECT_FLOAT_EQ(base.matrices.at(0)[3].y, 10000.0f);
  EXPECT_FLOAT_EQ(finish.matrices.at(0)[3].y, 0.0f);
  // The colour moves with the bead: b's green is what the finish list draws.
  EXPECT_EQ(*finish.block.GetVectorArray("_Color"), (std::vector<glm::vec4>{{0, 1, 0, 1}}));
  EXPECT_EQ(buff.AddTransform(m, {1, 1, 1, 1}), a);
}

}  // namespace
