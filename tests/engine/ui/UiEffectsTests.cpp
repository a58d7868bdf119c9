// The animator's named clips, interface particles and world sprites.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/WorldSprite.h"

namespace {

using eng::SceneObject;

class UiEffectsTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    eng::TweenEngine::Get().Reset();
    eng::Runtime::Get().ClearHooks();
    eng::RenderSystem::Get().InstallRenderHook();  // every frame is drawn
  }
  void TearDown() override {
    eng::Runtime::Get().ClearHooks();
    eng::TweenEngine::Get().Reset();
    eng::Templates::Reset();
    UiTest::TearDown();
  }
};

// A coin flight's two clips: "Out" pops the coins up from nothing, "In" fades
// them while they shrink; both linear so the middle is easy to read.
const char* kCoins = R"({"name": "coins", "components": [{"type": "UI.Rect"},
  {"type": "UI.Animator", "fields": {"clips": {
    "Out": [{"property": "scale", "from": [0, 0], "to": [1, 1], "duration": 0.5, "ease": "Linear"}],
    "In": [{"property": "alpha", "from": 1, "to": 0, "duration": 0.25, "delay": 0.25, "ease": "Linear"},
           {"property": "scale", "to": [0.5, 0.5], "duration": 0.5, "ease": "Linear"},
           {"property": "position", "to": [0, 300], "duration": 0.5, "ease": "Linear"},
           {"property": "bogus", "to": 1}]}}}]})";

TEST_F(UiEffectsTest, TriggersPlayTheirClipsAndReportEachEndOnce) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::LogCapture log;
  SceneObject* coins = eng::Templates::InstantiateFromText(kCoins, &canvas->Object(), "RewardCoins");
  ASSERT_TRUE(coins);
  EXPECT_TRUE(log.Contains("clip In has 1 unreadable tracks")) << log.Text();
  auto* animator = coins->GetComponent<eng::UiAnimator>();
  ASSERT_TRUE(animator);
  std::vector<std::string> done;
  animator->onClipDone = [&](const std::string& clip) { done.push_back(clip); };
  auto scale = [&] { return coins->GetTransform().LocalScale().x; };

  animator->SetTrigger("Out");
  EXPECT_EQ(scale(), 0.0f);  // from the clip's first pose at once
  EXPECT_EQ(animator->Playing(), "Out");
  Frames(15);
  EXPECT_NEAR(scale(), 0.5f, 0.05f);
  Frames(16);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(done, (std::vector<std::string>{"Out"}));
  EXPECT_EQ(animator->Playing(), "");
  Frames(30);
  EXPECT_EQ(done.size(), 1u);

  // "In" cut into "Out": "Out" stops where it is and never reports its end.
  animator->SetTrigger("Out");
  Frames(15);
  animator->SetTrigger("In");
  const float cut = scale();
  EXPECT_NEAR(cut, 0.5f, 0.05f);
  Frames(15);
  auto* group = coins->GetComponent<eng::CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_NEAR(group->Alpha(), 1.0f, 0.01f);  // its fade waits a quarter second
  EXPECT_NEAR(scale(), (cut + 0.5f) / 2, 0.05f);
  Frames(16);
  EXPECT_NEAR(group->Alpha(), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(scale(), 0.5f);
  EXPECT_EQ(coins->GetComponent<eng::UiRect>()->AnchoredPosition(), glm::vec2(0, 300));
  EXPECT_EQ(done, (std::vector<std::string>{"Out", "In"}));

  // An unknown trigger is logged and changes nothing; a destroyed object ends its clip silently.
  animator->SetTrigger("Sideways");
  EXPECT_TRUE(log.Contains("no clip for the trigger Sideways"));
  animator->SetTrigger("Out");
  eng::DestroyImmediate(coins);
  Frames(40);
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(UiEffectsTest, ParticlesLiveTheirLifeAndSortByLayerAndOrder) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::UiImage* under = MakeImage("Under", &canvas->Object(), {0, 0}, {400, 400});
  SceneObject* emitterObject = SceneObject::Create("Sparks", &canvas->Object());
  emitterObject->AddComponent<eng::UiRect>()->SetSizeDelta({100, 100});
  auto* sparks = emitterObject->AddComponent<eng::UiParticles>();
  eng::UiParticleSettings s;
  s.burst = 12;
  s.loop = false;
  s.lifetime = 0.5f;
  s.gravity = {0, 0};
  s.speedMin = s.speedMax = 0;
  sparks->SetSettings(s);
  sparks->SetOrder(5);
  eng::UiImage* over = MakeImage("Over", &canvas->Object());
  eng::Canvas* nested = MakeCanvas("Nested", 3, &canvas->Object());
  nested->SetOverrideSorting(true);
  MakeImage("InNested", &nested->Object(), {0, 600});

  Frames(1);  // started: the burst
  EXPECT_EQ(sparks->AliveCount(), 12u);
  auto names = [] {
    std::vector<std::string> out;
    for (const eng::UiLayer* layer : eng::UiSystem::Get().LayersInDrawOrder()) {
      std::string n = std::to_string(layer->order) + ":";
      for (const auto& g : layer->graphics) n += g.Get()->Object().Name() + ",";
      out.push_back(n);
    }
    return out;
  };
  // The root's own graphics in hierarchy order, then by order: the nested canvas at 3, the particles at 5.
  EXPECT_EQ(names(), (std::vector<std::string>{"0:Under,Over,", "3:InNested,", "5:Sparks,"}));
  // A later sorting layer draws over every order of an earlier one.
  sparks->SetSortingLayer("Effect");
  sparks->SetOrder(-10);
  Frames(1);
  EXPECT_EQ(names().back(), "-10:Sparks,");
  sparks->SetSortingLayer("Default");
  Frames(1);
  EXPECT_EQ(names().front(), "-10:Sparks,");

  // Never hit: the point goes to the image under them.
  EXPECT_EQ(eng::UiSystem::Get().Pick({500, 1000}), &over->Object());
  over->Object().SetActive(false);
  EXPECT_EQ(eng::UiSystem::Get().Pick({500, 1000}), &under->Object());

  // A burst plays out: after its lifetime nothing is left or drawn.
  Frames(30);
  EXPECT_EQ(sparks->AliveCount(), 0u);
  EXPECT_FALSE(sparks->IsPlaying());
  const uint64_t builds = eng::UiSystem::Get().Stats().drawListBuilds;
  Frames(5);
  EXPECT_EQ(eng::UiSystem::Get().Stats().drawListBuilds, builds);  // idle particles change nothing

  // Looping at 60 a second is capped by the most particles alive.
  s.loop = true;
  s.burst = 0;
  s.rate = 60;
  s.lifetime = 10;
  s.maxParticles = 20;
  sparks->SetSettings(s);
  sparks->Play();
  Frames(10);
  EXPECT_NEAR(static_cast<double>(sparks->AliveCount()), 10.0, 1.0);
  Frames(30);
  EXPECT_EQ(sparks->AliveCount(), 20u);
}

TEST_F(UiEffectsTest, WorldSpritesDrawAQuadOfTheSpriteSizeInUnits) {
  auto texture = eng::Texture::Create(200, 100);
  auto sprite = eng::Sprite::Create(texture, {0, 0, 200, 100}, 0.5f, 0.0f, 100.0f);
  SceneObject* box = SceneObject::Create("BoxRoot");
  auto* ws = box->AddComponent<eng::WorldSprite>();
  EXPECT_FALSE(box->GetComponent<eng::MeshRenderer>());  // nothing to draw yet
  ws->SetSprite(sprite);
  ws->SetSortingOrder(7);
  ws->SetColor({1, 0, 0, 1});
  EXPECT_EQ(ws->Size(), glm::vec2(2, 1));
  auto* renderer = box->GetComponent<eng::MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->SortingOrder(), 7);
  EXPECT_EQ(renderer->GetMaterial()->GetTexture("_MainTex"), texture);
  // Pivot at the bottom middle: x from -1 to 1, y from 0 to 1.
  const eng::Bounds b = renderer->WorldBounds();
  EXPECT_NEAR(b.min.x, -1.0f, 1e-5f);
  EXPECT_NEAR(b.max.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
  ws->SetSprite(nullptr);
  EXPECT_FALSE(renderer->IsDrawable());
}

}  // namespace
