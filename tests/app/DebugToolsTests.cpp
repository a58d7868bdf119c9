// The debug tools: the frame-rate box, the CPU label and its sampler, and the
// tester options as the debug-options panel holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "app/debug/DebugOptionsRegistration.h"
#include "app/debug/DebugUIManager.h"
#include "app/debug/DrawFps.h"
#include "core/debug/DebugOptions.h"
#include "core/pool/MonoPoolMgr.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderLod.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/DataManager.h"
#include "tests/core/CoreFixture.h"

namespace {

// Sums handed out one per sample, in order.
class ScriptedProcessorTime : public eng::IProcessorTime {
 public:
  // Takes total busy seconds, not differences, since the sampler itself subtracts the previous sum
  // from the new one.
  explicit ScriptedProcessorTime(std::deque<double> sums) : sums_(std::move(sums)) {}
  std::optional<double> TotalSeconds() override {
    // An exhausted script gives no value, which is how a test plays a processor time that cannot
    // be read.
    if (sums_.empty()) return std::nullopt;
    const double s = sums_.front();
    sums_.pop_front();
    return s;
  }

 private:
  std::deque<double> sums_;
};

// The overlay and the render system are shared by the whole process, so the fixture clears them
// around a test. Boxes or cameras left by one test would otherwise show up in the next.
class DebugToolsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::OverlayGui::Get().Reset();
    eng::OverlayGui::Get().Install();
  }
  void TearDown() override {
    // The overlay and the renderer are reset before the base fixture takes down the rest, the
    // reverse of the order in SetUp.
    eng::OverlayGui::Get().Reset();
    eng::RenderSystem::Get().ResetForTests();
    CoreTest::TearDown();
  }
};

// The cases sit around the colour limits: 15 passes are red, 16 and 18 yellow, 20 white.
TEST_F(DebugToolsTest, TheFrameRateBoxShowsPassesPerSecondInItsColour) {
  DrawFps* fps = eng::SceneObject::Create("Overlay")->AddComponent<DrawFps>();
  auto& gui = eng::OverlayGui::Get();
  struct Case {
    int passes;
    const char* text;
    glm::vec4 colour;
  };
  const glm::vec4 white{1, 1, 1, 1}, yellow{1, 0.92f, 0.016f, 1}, red{1, 0, 0, 1};
  for (const Case& c : {Case{18, "18.00", yellow}, Case{16, "16.00", yellow}, Case{15, "15.00", red},
                        Case{20, "20.00", white}}) {
    // The same component serves the cases in turn, so its time and count start from zero. Passes
    // left from the case before would distort the rate.
    fps->timee = 0;
    fps->frameCount = 0;
    // c.passes overlay passes over exactly one second.
    for (int i = 0; i < c.passes; ++i) {
      // Steps of 1/64 second are exact in binary, and the last step fills up the second. With 18
      // passes, 17 steps make 0.265625 and the last one 0.734375, so the sum is exactly 1 and the
      // rate reads 18.00 without rounding error.
      eng::Clock::Get().Advance(i + 1 == c.passes ? 1.0 - (c.passes - 1) * (1.0 / 64.0) : 1.0 / 64.0);
      eng::RenderSystem::Get().RenderFrame();
    }
    ASSERT_EQ(gui.LastBoxes().size(), 1u) << c.passes;
    EXPECT_EQ(gui.LastBoxes()[0].text, c.text);
    EXPECT_EQ(gui.LastBoxes()[0].colour, c.colour) << c.passes;
    EXPECT_EQ(gui.LastBoxes()[0].rect, glm::vec4(50, 10, 250, 150));
    EXPECT_EQ(gui.LastBoxes()[0].fontSize, 50);
  }
  // Switching the flag off must clear the box at the next rendered frame, not just stop its number
  // from changing.
  fps->DrawFPS = false;
  eng::RenderSystem::Get().RenderFrame();
  EXPECT_TRUE(gui.LastBoxes().empty());
}

TEST_F(DebugToolsTest, TheCpuLabelTakesReadingsWithinRangeThatMoved) {
  eng::SceneObject* o = eng::SceneObject::Create("Overlay");
  eng::UiText* label = eng::SceneObject::Create("CpuCounter", o)->AddComponent<eng::UiText>();
  DebugUIManager* cpu = o->AddComponent<DebugUIManager>();
  // Keeps the component's own sampler still, so that the readings stored below are the only ones
  // the label can see.
  cpu->runSampler = false;
  cpu->cpuCounterText = eng::Ref<eng::UiText>(label);
  eng::Runtime::Get().RunFrame();
  // Before a reading arrives the label shows a plain 0 without a decimal place, unlike the later
  // ones.
  EXPECT_EQ(label->Text(), "0% CPU");
  struct Step {
    float reading;
    const char* label;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The label keeps its last text for 150, -3 and NaN, which lie outside 0 to 100. 42.2600001f is
  // the same float as 42.26f, so it counts as no change. 100 itself is still accepted, and 0.04 is
  // shown rounded as 0.0.
  for (const Step& s : {Step{42.26f, "42.3% CPU"}, Step{150.0f, "42.3% CPU"}, Step{-3.0f, "42.3% CPU"},
                        Step{nan, "42.3% CPU"}, Step{42.2600001f, "42.3% CPU"}, Step{100.0f, "100.0% CPU"},
                        Step{0.04f, "0.0% CPU"}}) {
    cpu->CpuUsage.store(s.reading);
    eng::Runtime::Get().RunFrame();
    EXPECT_EQ(label->Text(), s.label) << s.reading;
  }
}

// The usage is the growth in busy time, shared over the sampling interval and the processor count.
// The second sample grows by 101.5 - 100 = 1.5 seconds; over one second and two processors that is
// 1.5 / 2 = 75 percent.
TEST_F(DebugToolsTest, TheSamplerSharesTheBusyTimeOverTheIntervalAndTheCores) {
  DebugUIManager* cpu = eng::SceneObject::Create("Overlay")->AddComponent<DebugUIManager>();
  cpu->runSampler = false;
  cpu->processorCount = 2;
  cpu->SetProcessorTime(std::make_shared<ScriptedProcessorTime>(std::deque<double>{100.0, 101.5}));
  cpu->SampleOnce();  // from 0: far beyond 100, never shown
  EXPECT_GT(cpu->CpuUsage.load(), 100.0f);
  cpu->SampleOnce();
  EXPECT_FLOAT_EQ(cpu->CpuUsage.load(), 75.0f);
  cpu->SampleOnce();  // unreadable: the last reading stays
  EXPECT_FLOAT_EQ(cpu->CpuUsage.load(), 75.0f);
  // Sampling only stores a number. The label text follows in the next frame, so the frame has to
  // run before the text is read.
  eng::Runtime::Get().RunFrame();
  EXPECT_EQ(cpu->LabelText(), "75.0% CPU");
  // No count set: half the hardware threads, at least one.
  cpu->processorCount = 0;
  EXPECT_GE(cpu->Processors(), 1);
  // hardware_concurrency may return 0 when the count is unknown, so the upper bound is raised to 1
  // to agree with the lower one.
  EXPECT_LE(cpu->Processors(), std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
}

TEST_F(DebugToolsTest, ProcStatBusyTimeLeavesIdleAndWaitsOut) {
  // user nice system idle iowait irq softirq steal guest guest_nice
  EXPECT_DOUBLE_EQ(*eng::ProcStatProcessorTime::ParseTotal("cpu  100 20 30 5000 70 5 5 40 0 0", 100.0), 2.0);
  // A short line is accepted and its absent columns count as nothing: 100 + 0 + 100 gives 200
  // ticks, and the 9 is idle time.
  EXPECT_DOUBLE_EQ(*eng::ProcStatProcessorTime::ParseTotal("cpu 100 0 100 9", 100.0), 2.0);
  // Only the line for the whole machine counts. The line of a single core, a column that is no
  // number and an empty text give no value rather than a zero.
  EXPECT_FALSE(eng::ProcStatProcessorTime::ParseTotal("cpu0 1 2 3 4", 100.0));
  EXPECT_FALSE(eng::ProcStatProcessorTime::ParseTotal("cpu 1 x", 100.0));
  EXPECT_FALSE(eng::ProcStatProcessorTime::ParseTotal("", 100.0));
  EXPECT_TRUE(eng::ProcStatProcessorTime().TotalSeconds().has_value()) << "this machine's /proc/stat";
}

TEST_F(DebugToolsTest, ThePanelHoldsTheOptionsByCategoryWithTheirRanges) {
  DebugOptions options;
  auto container = DebugOptionsRegistration::BuildContainer(options);
  EXPECT_EQ(container->Categories(), (std::vector<std::string>{"TestSwitcher", "Test", "TestButton"}));
  using Kind = eng::DebugPanelEntry::Kind;
  struct Want {
    const char* name;
    const char* category;
    Kind kind;
    float minimum, maximum, shown;
  };
  // The shown values are those of freshly built options, before a change is made: the switches are
  // off, the vibration is 15 and the tweezer scale 1.17. A switch is held as a range from 0 to 1.
  for (const Want& w : {Want{"SkipAdBoolean", "TestSwitcher", Kind::Switch, 0, 1, 0},
                        Want{"IsZhCNBoolean", "TestSwitcher", Kind::Switch, 0, 1, 0},
                        Want{"IsPlayPutTweezer", "TestSwitcher", Kind::Switch, 0, 1, 0},
                        Want{"VibrationRange", "Test", Kind::WholeSlider, 0, 100, 15},
                        Want{"TweezerScale", "Test", Kind::DecimalSlider, 0, 10, 1.17f},
                        Want{"TweezerHeight", "Test", Kind::DecimalSlider, 0, 20, 0}}) {
    const eng::DebugPanelEntry* e = container->Find(w.name);
    ASSERT_NE(e, nullptr) << w.name;
    EXPECT_EQ(e->category, w.category) << w.name;
    EXPECT_EQ(e->kind, w.kind) << w.name;
    EXPECT_FLOAT_EQ(e->minimum, w.minimum) << w.name;
    EXPECT_FLOAT_EQ(e->maximum, w.maximum) << w.name;
    EXPECT_FLOAT_EQ(e->shown, w.shown) << w.name;
  }
  std::vector<std::string> actions;
  for (const auto& e : container->Entries()) {
    if (e.kind == Kind::Action) {
      EXPECT_EQ(e.category, "TestButton");
      actions.push_back(e.name);
    }
  }
  // The comparison includes the order, so moving or adding a button changes this test too.
  EXPECT_EQ(actions, (std::vector<std::string>{"PlanarShadow", "ClosePlanarShadow", "AddCoins", "FillAll", "IronAll",
                                               "ShowIcons", "HideIcons"}));
}

TEST_F(DebugToolsTest, ASliderGoesThroughTheSetterAndTheNoticeRefreshesThePanel) {
  DebugOptions options;
  auto container = DebugOptionsRegistration::BuildContainer(options);
  std::vector<std::string> heard;
  options.AddPropertyChanged([&](DebugOptions&, const std::string& n) { heard.push_back("changed:" + n); });
  options.AddNotifyPropertyChanged([&](DebugOptions&, const std::string& n) { heard.push_back("notify:" + n); });
  // The setter's log line is looked for below, so the level must let Info messages through before
  // the capture starts.
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  ASSERT_TRUE(container->Set("TweezerScale", 2.5f));
  EXPECT_FLOAT_EQ(options.TweezerScale(), 2.5f);
  EXPECT_TRUE(capture.Contains("TweezerScale = 2.5"));
  // One change through the panel raises both notices once, the property change first. A setter
  // called twice would show up here as extra entries.
  EXPECT_EQ(heard, (std::vector<std::string>{"changed:TweezerScale", "notify:TweezerScale"}));
  EXPECT_FLOAT_EQ(container->Find("TweezerScale")->shown, 2.5f);
  // Out of range is clamped; NaN and unknown names are refused.
  container->Set("VibrationRange", 250.0f);
  // 250 is cut to the upper limit of the range, 100, and the option itself holds the cut value,
  // not only the panel.
  EXPECT_EQ(options.VibrationRange(), 100);
  EXPECT_FALSE(container->Set("TweezerHeight", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(options.TweezerHeight(), 0.0f);
  EXPECT_FALSE(container->Set("NoSuchOption", 1.0f));
  // A change made elsewhere reaches the panel through the notice too.
  options.SetSkipAdBoolean(true);
  EXPECT_FLOAT_EQ(container->Find("SkipAdBoolean")->shown, 1.0f);
}

TEST_F(DebugToolsTest, TheCheatsDoWhatTheySay) {
  DebugOptions options;
  auto container = DebugOptionsRegistration::BuildContainer(options);
  auto& data = DataManager::Instance();
  // A known balance makes the cheat's amount visible: 120 + 6000 = 6120.
  data.SetCoins(120);
  ASSERT_TRUE(container->Run("AddCoins"));
  EXPECT_EQ(data.Coins(), 6120);
  std::vector<std::string> sent;
  for (const char* m : {"FillAll", "IronAll", "ShowIcons", "HideIcons"}) {
    // The subscription has to come before the action runs, or its message would go unheard. The
    // name is captured by value because m changes with the loop.
    eng::MessageBus::Get().Subscribe(m, [&sent, m] { sent.push_back(m); });
    ASSERT_TRUE(container->Run(m));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"FillAll", "IronAll", "ShowIcons", "HideIcons"}));
  EXPECT_FALSE(container->Run("TweezerScale")) << "an option is no action";
  // The handlers hold a reference to the local list sent, so they must be gone from the shared bus
  // before this test returns.
  eng::MessageBus::Get().Clear();
}

// Puts one object into each of two pools, the Node pool with the shader Bead and the Tile pool
// with Peg, so the cheats must find the shaders by going through the pools.
TEST_F(DebugToolsTest, TheShadowCheatsLimitThePooledShadersAndLeaveThePoolsWhole) {
  MonoPoolMgr& pools = MonoPoolMgr::Instance();
  for (const auto& [pool, shader] : {std::pair{"Node", "Bead"}, std::pair{"Tile", "Peg"}}) {
    eng::SceneObject* copy = eng::SceneObject::Create(pool, &pools.Object());
    copy->AddComponent<eng::MeshRenderer>()->SetMaterial(std::make_shared<eng::Material>(shader));
    RecycleMono* recycled = copy->AddComponent<RecycleMono>();
    pools.PoolDic[pool].push_back(eng::Ref<RecycleMono>(recycled));
    // Taking the object out and putting it back sends it through the pool's own bookkeeping, which
    // a bare push into the list does not do.
    pools.PutBack(pools.Get(pool)->GetComponent<RecycleMono>());  // marked as in its pool
  }
  // Shader limits are shared state. They are reset here so that old values cannot pass for the
  // cheat's work, and again at the end so that no limit leaks into later tests.
  eng::ShaderLod::Reset();
  // Opening the shadow raises the limit of both shaders to 200, and closing it brings them down to
  // 100. The first goes through the panel's action, the second through a direct call.
  ASSERT_TRUE(DebugOptionsRegistration::BuildContainer(DebugOptions::Current())->Run("PlanarShadow"));
  EXPECT_EQ(eng::ShaderLod::Maximum("Bead"), 200);
  EXPECT_EQ(eng::ShaderLod::Maximum("Peg"), 200);
  DebugOptionsRegistration::ClosePlanarShadow();
  EXPECT_EQ(eng::ShaderLod::Maximum("Bead"), 100);
  EXPECT_EQ(eng::ShaderLod::Maximum("Peg"), 100);
  // The cheats may look at pooled objects but must leave them there: one object went into each
  // pool, and one must remain.
  EXPECT_EQ(pools.PoolDic["Node"].size(), 1u);
  EXPECT_EQ(pools.PoolDic["Tile"].size(), 1u);
  eng::ShaderLod::Reset();
}

}  // namespace
