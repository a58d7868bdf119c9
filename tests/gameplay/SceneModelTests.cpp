// The older scene model: engine-typed records from the wire records and from
// their JSON text, the spline helpers over node paths, and marked beads asking
// their path parent for the camera.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/camera/PathProxy.h"
#include "gameplay/picture/DominoUtil.h"
#include "gameplay/picture/JsonDataUtil.h"
#include "gameplay/picture/ProtolDataExtend.h"
#include "tests/gameplay/TestWorld.h"

namespace {
namespace pb = ProtobufData::pb;
using glm::vec3;

void Set(pb::PVector3* v, float x, float y, float z) {
  v->set_x(x);
  v->set_y(y);
  v->set_z(z);
}
void Set(pb::PColor* c, float r, float g, float b, float a) {
  c->set_r(r);
  c->set_g(g);
  c->set_b(b);
  c->set_a(a);
}
// Gives the vector and colour fields values of their own, with color and color2 differing and
// three unequal parts in pos, so a conversion that swaps two fields or mixes up their parts fails
// a check. Index, mark and message come from the caller, which lets several nodes in one record be
// told apart.
void Node(pb::PDominoData* n, int index, int mark, int message) {
  n->set_index(index);
  Set(n->mutable_color(), 1, 0.5f, 0, 1);
  Set(n->mutable_pos(), 1, 2, 3);
  Set(n->mutable_rot(), 0, 90, 0);
  Set(n->mutable_sal(), 1, 1, 2);
  Set(n->mutable_color2(), 0, 0, 1, 0.5f);
  n->set_markindex(mark);
  n->set_messagetype(message);
}

// Fills one wire record with the helpers above, converts it once and compares the result part by
// part. A second, untouched record covers the empty case.
TEST(SceneModel, WireRecordsConvertFieldByField) {
  pb::PJsonData wire;
  Set(wire.mutable_leftdownpos(), -1, 0, -2);
  Set(wire.mutable_rightuppos(), 5, 0, 6);
  auto* start = wire.add_startposlist();
  start->set_index(3);
  Node(start->mutable_node(), 7, 1, 10);
  auto* path = wire.add_pathlist();
  path->set_index(2);
  Node(path->add_nodes(), 0, 0, 0);
  Node(path->add_nodes(), 1, 2, 1);
  auto* picture = wire.add_picturelist();
  picture->set_width(4);
  picture->set_height(3);
  Set(picture->add_colortypes(), 0.25f, 0.5f, 0.75f, 1);
  // 1/3 is included because it has no exact decimal form, while 0.5 and 0.25 print exactly. The
  // three entries hold one object frame of index 9 each and differ in key and x position.
  for (float time : {0.5f, 0.25f, 1.0f / 3.0f}) {
    auto* entry = wire.mutable_framedata()->add_framedic();
    entry->set_key(time);
    auto* frame = entry->mutable_value()->add_objframedatas();
    frame->set_index(9);
    Set(frame->mutable_pos(), time, 0, 0);
  }

  const DedodiZavo::JsonData scene = ProtolDataExtend::ToJsonData(wire);
  EXPECT_EQ(scene.LeftDownPos, vec3(-1, 0, -2));
  EXPECT_EQ(scene.RightUpPos, vec3(5, 0, 6));
  ASSERT_EQ(scene.StartPosList.size(), 1u);
  const auto& node = scene.StartPosList[0].Node;
  EXPECT_EQ(scene.StartPosList[0].Index, 3);
  EXPECT_EQ(node.Index, 7);
  EXPECT_EQ(node.Color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(node.Pos, vec3(1, 2, 3));
  EXPECT_EQ(node.Rot, vec3(0, 90, 0));
  EXPECT_EQ(node.Sal, vec3(1, 1, 2));
  EXPECT_EQ(node.Color2, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(node.MarkIndex, 1);
  EXPECT_EQ(node.MessageType, 10);
  ASSERT_EQ(scene.PathList.size(), 1u);
  ASSERT_EQ(scene.PathList[0].Nodes.size(), 2u);
  EXPECT_EQ(scene.PathList[0].Index, 2);
  // This node was filled with index 1, mark 2 and message 1, so reading the mark in place of the
  // message would give 2.
  EXPECT_EQ(scene.PathList[0].Nodes[1].MessageType, 1);
  ASSERT_EQ(scene.PictureList.size(), 1u);
  EXPECT_EQ(scene.PictureList[0].Width, 4);
  EXPECT_EQ(scene.PictureList[0].Height, 3);
  EXPECT_EQ(scene.PictureList[0].ColorTypes, (std::vector<glm::vec4>{{0.25f, 0.5f, 0.75f, 1}}));
  EXPECT_TRUE(scene.PictureList[0].Nodes.empty());
  // Frame times become their text; every entry keeps its list.
  ASSERT_EQ(scene.FrameData.FrameDic.size(), 3u);
  // Keys are compared as exact text: the float nearest to 1/3 must come out with seven digits, as
  // 0.3333333, and any other digit count would be a different map entry. The count is asserted
  // first because at throws on an absent key.
  for (const char* key : {"0.5", "0.25", "0.3333333"}) {
    ASSERT_TRUE(scene.FrameData.FrameDic.count(key)) << key;
    ASSERT_EQ(scene.FrameData.FrameDic.at(key).ObjFrameDatas.size(), 1u);
    EXPECT_EQ(scene.FrameData.FrameDic.at(key).ObjFrameDatas[0].Index, 9);
  }
  // A fresh wire record converts to empty lists, not to missing ones.
  const DedodiZavo::JsonData empty = ProtolDataExtend::ToJsonData(pb::PJsonData());
  EXPECT_TRUE(empty.StartPosList.empty() && empty.PathList.empty() && empty.PictureList.empty());
  EXPECT_TRUE(empty.FrameData.FrameDic.empty());
}

TEST(SceneModel, JsonTextIsReadByFieldNameAndBadInputFallsBack) {
  // The text mixes good fields with ones the reader has to get past: an unknown name, a string
  // among the nodes, a word where Height wants a number, and fields left out, such as Color and
  // Pos in the path nodes.
  const std::string text = R"({
    "LeftDownPos": {"x": -1, "y": 0, "z": -2},
    "RightUpPos": {"x": 5, "y": 0, "z": 6},
    "Unknown": [1, 2, 3],
    "StartPosList": [{"Index": 3, "Node": {"Index": 7, "Color": {"r": 1, "g": 0.5, "b": 0, "a": 1},
                                           "Pos": {"x": 1, "y": 2, "z": 3}, "MarkIndex": 1, "MessageType": 10}}],
    "PathList": [{"Index": 2, "Nodes": [{"Index": 0}, "not a node", {"Index": 1, "Sal": {"x": 1, "y": 1, "z": 2}}]}],
    "PictureList": [{"Width": 4, "Height": "three", "ColorTypes": [{"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}]}],
    "FrameData": {"FrameDic": {"0.5": {"ObjFrameDatas": [{"Index": 9, "Rot": {"x": 0, "y": 45, "z": 0}}]}}}
  })";
  // Has to exist before ReadJson runs, as the log lines checked further down are written during
  // the read.
  eng::LogCapture cap;
  auto scene = DedodiZavo::JsonData();
  {
    // The record is copied out while read is in scope, and the assert stops the test before an
    // empty result could be dereferenced.
    auto read = JsonDataUtil::ReadJson(text);
    ASSERT_TRUE(read);
    scene = *read;
  }
  EXPECT_EQ(scene.LeftDownPos, vec3(-1, 0, -2));
  EXPECT_EQ(scene.RightUpPos, vec3(5, 0, 6));
  ASSERT_EQ(scene.StartPosList.size(), 1u);
  EXPECT_EQ(scene.StartPosList[0].Node.Color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(scene.StartPosList[0].Node.Pos, vec3(1, 2, 3));
  EXPECT_EQ(scene.StartPosList[0].Node.MessageType, 10);
  ASSERT_EQ(scene.PathList.size(), 1u);
  ASSERT_EQ(scene.PathList[0].Nodes.size(), 2u);  // the entry that is not a node is skipped
  // The string between the two nodes takes no slot, so the third entry of the text moves up to
  // place 1 with its Sal intact.
  EXPECT_EQ(scene.PathList[0].Nodes[1].Sal, vec3(1, 1, 2));
  ASSERT_EQ(scene.PictureList.size(), 1u);
  // Width sits in the same object as the unusable Height: a wrong field costs only itself, and
  // ColorTypes after it is still read.
  EXPECT_EQ(scene.PictureList[0].Width, 4);
  EXPECT_EQ(scene.PictureList[0].Height, 0);  // wrong kind: default kept
  EXPECT_EQ(scene.PictureList[0].ColorTypes.size(), 1u);
  ASSERT_TRUE(scene.FrameData.FrameDic.count("0.5"));
  EXPECT_EQ(scene.FrameData.FrameDic.at("0.5").ObjFrameDatas[0].Rot, vec3(0, 45, 0));
  EXPECT_TRUE(cap.Contains("scene field Height is not a whole number"));
  EXPECT_TRUE(cap.Contains("an entry of scene field Nodes is not readable"));

  // An empty text, one cut off after a colon, and two that are valid JSON but have no object at
  // the root. Each must yield no record and put a reason into why, so input like this is refused
  // as a whole, unlike a single wrong field above.
  for (const char* bad : {"", "{\"LeftDownPos\":", "[1, 2]", "null"}) {
    std::string why;
    EXPECT_FALSE(JsonDataUtil::ReadJson(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// Checks the three curve helpers where the values can be worked out by hand, then the inputs for
// which they return nothing.
TEST(SceneModel, SplinesPassTheirKnownPoints) {
  const std::vector<vec3> four = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  const std::vector<vec3> five = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {3, 0, 0}, {4, 0, 0}};
  const std::vector<vec3> three = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  // The got value is computed while the table is built and may be empty, so the loop asserts it
  // before reading x, y and z.
  struct Case {
    const char* name;
    std::optional<vec3> got;
    vec3 expected;
  };
  // Interp3D on four points at t 0.5 weighs them by -1/16, 9/16, 9/16 and -1/16: x = (9 + 18 - 3)
  // / 16 = 1.5 and y = (9 + 9) / 16 = 1.125. Five points make two sections, so t 0.5 falls on
  // their join, the point (2, 2, 0). Bezier at t 0.5 weighs three points by 1/4, 1/2 and 1/4,
  // which gives (1, 1, 0): unlike EasyInterp3D, it does not touch the middle point.
  const Case cases[] = {
      // Catmull-Rom runs from the second point to the last but one.
      {"four points, t 0", DominoUtil::Interp3D(four, 0.0f), {1, 1, 0}},
      {"four points, t 0.5", DominoUtil::Interp3D(four, 0.5f), {1.5f, 1.125f, 0}},
      {"four points, t 1", DominoUtil::Interp3D(four, 1.0f), {2, 1, 0}},
      {"five points, t 0", DominoUtil::Interp3D(five, 0.0f), {1, 0, 0}},
      {"five points, t 0.5 is the middle point", DominoUtil::Interp3D(five, 0.5f), {2, 2, 0}},
      {"five points, t 1", DominoUtil::Interp3D(five, 1.0f), {3, 0, 0}},
      // Through every given point.
      {"easy, t 0", DominoUtil::EasyInterp3D(three, 0.0f), {0, 0, 0}},
      {"easy, t 0.5", DominoUtil::EasyInterp3D(three, 0.5f), {1, 2, 0}},
      {"easy, t 1", DominoUtil::EasyInterp3D(three, 1.0f), {2, 0, 0}},
      {"easy, two points, t 0.5", DominoUtil::EasyInterp3D({{0, 0, 0}, {2, 0, 0}}, 0.5f), {1, 0, 0}},
      {"bezier, t 0", DominoUtil::Bezier(0.0f, three), {0, 0, 0}},
      {"bezier, t 0.5", DominoUtil::Bezier(0.5f, three), {1, 1, 0}},
      {"bezier, t 1", DominoUtil::Bezier(1.0f, three), {2, 0, 0}},
      {"bezier, one point", DominoUtil::Bezier(0.3f, {{4, 5, 6}}), {4, 5, 6}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.got) << c.name;
    EXPECT_NEAR(c.got->x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(c.got->y, c.expected.y, 1e-5f) << c.name;
    EXPECT_NEAR(c.got->z, c.expected.z, 1e-5f) << c.name;
  }

  eng::LogCapture cap;
  // A Catmull-Rom section needs a neighbour beyond each of its two ends, so three points are one
  // too few. The result is empty and the log names the count.
  EXPECT_FALSE(DominoUtil::Interp3D({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.5f));
  EXPECT_TRUE(cap.Contains("Interp3D needs at least 4 points, got 3"));
  EXPECT_FALSE(DominoUtil::Interp3D({}, 0.5f));
  // One point is too few here but enough for Bezier, which gave back its single point in the table
  // above.
  EXPECT_FALSE(DominoUtil::EasyInterp3D({{1, 1, 1}}, 0.5f));
  EXPECT_FALSE(DominoUtil::EasyInterp3D({}, 0.5f));
  EXPECT_FALSE(DominoUtil::Bezier(0.5f, {}));
  // NaN fails every ordered comparison, and converting it to an integer index is undefined in C++,
  // so it must give an empty result even when there are enough points.
  EXPECT_FALSE(DominoUtil::Interp3D(four, std::nanf("")));
  // Before the start the first section is extended, never read before the list.
  EXPECT_TRUE(DominoUtil::Interp3D(four, -0.5f));
}

// Starts a world for tests that create scene objects and send messages. The folder is chosen when
// the fixture is constructed, before SetUp uses it, and TearDown hands the same one to EndWorld.
class MarkMessages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gameplay_test::StartWorld(dir_)); }
  void TearDown() override { gameplay_test::EndWorld(dir_); }
  std::filesystem::path dir_ = gameplay_test::TestFolder("pixolet_marks");
};

TEST_F(MarkMessages, MarkedBeadsReachTheirPathParentsCamera) {
  auto* parent = eng::SceneObject::Create("Path");
  auto* path = parent->AddComponent<PathProxy>();
  // The only stop carries 3. Code 3 in the table below still has no effect, since the bead does
  // not pass that code on to its parent.
  path->PosInfos.push_back(PosInfo{3, {}, {}});
  auto* bead = eng::SceneObject::Create("Node", parent)->AddComponent<DedodiZavo::NodeProxy>();
  int fades = 0;
  eng::MessageBus::Get().Subscribe<>("TryFadeOutCamera", [&] { ++fades; }, this);
  struct Case {
    int message;
    int fades;
    bool unknownStop;
  };
  const Case cases[] = {{1, 1, false}, {10, 0, true}, {0, 0, false}, {3, 0, false}, {5, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fades = 0;
    // A fresh capture for each case keeps the line logged for code 10 from counting in the cases
    // after it.
    eng::LogCapture cap;
    bead->MessageType = c.message;
    bead->DealMarkMessage();
    EXPECT_EQ(fades, c.fades);
    // Only codes 1 and 10 reach the path; 10 is no stop of it.
    EXPECT_EQ(cap.Contains("没有当前消息"), c.unknownStop);
  }
  // A bead whose parent is no path parent: a log line, nothing else.
  auto* lone = eng::SceneObject::Create("Lone")->AddComponent<DedodiZavo::NodeProxy>();
  // Code 1 does fade the camera under a path parent, so the silence here comes from the missing
  // parent. The counter still stands at 0 from the last case of the loop.
  lone->MessageType = 1;
  eng::LogCapture cap;
  lone->DealMarkMessage();
  EXPECT_EQ(fades, 0);
  EXPECT_TRUE(cap.Contains("has no camera target"));
}

}  // namespace
