// The canvas layer on a list screen of 300 elements and 2,000 glyphs, all of
// them on the screen (100 cells of a background, a badge and a 20-character
// label, in a masked two-column grid):
// layout plus draw-list build after a change, an unchanged frame, and the
// frame drawn through the null backend. The counters show the draw calls
// against the kinds of piece (texture, material and clip) they are bounded by.
//   build/release/bench/bench_UiBench
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/base/Clock.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace {

namespace kit = eng::kit;
constexpr int kRows = 100;
constexpr size_t kGlyphsPerLabel = 20;

struct Screen {
  eng::UiRect* content = nullptr;
  int elements = 0;
  size_t glyphs = 0;
};

// A label of exactly 20 characters, some of them CJK.
std::string LabelOf(int row) {
  std::string text = (row % 5 == 0 ? "金币 " : "Row ") + std::to_string(row) + " coins";
  while (eng::DecodeUtf8(text).size() < kGlyphsPerLabel) text += row % 2 ? "!" : ".";
  return text;
}

Screen Build() {
  eng::World::Get().Clear();
  eng::UiSystem::Get().ResetForTests();
  eng::RenderSystem::Get().SetScreenSize({1242, 2208});
  eng::RenderSystem::Get().Null()->SetRecording(false);
  eng::UiSystem::Get().Install();
  Screen s;
  eng::SceneObject* window = eng::SceneObject::Create("Window(Normal)");
  window->AddComponent<eng::Canvas>();
  window->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1242, 2208});
  eng::SceneObject* viewport = eng::SceneObject::Create("List", window);
  auto* vr = viewport->AddComponent<eng::UiRect>();
  vr->SetAnchors({0, 0}, {1, 1});
  vr->SetSizeDelta({0, 0});
  viewport->AddComponent<eng::RectMask>();
  eng::SceneObject* content = eng::SceneObject::Create("Content", viewport);
  s.content = content->AddComponent<eng::UiRect>();
  s.content->SetAnchors({0.5f, 1}, {0.5f, 1});
  s.content->SetPivot({0.5f, 1});
  s.content->SetSizeDelta({1220, 2208});
  auto* grid = content->AddComponent<eng::LayoutGroup>();
  grid->SetKind(eng::LayoutKind::Grid);
  grid->SetColumns(2);
  grid->SetCellSize({606, 40});
  grid->SetSpacing({8, 4});
  for (int i = 0; i < kRows; ++i) {
    eng::SceneObject* row = eng::SceneObject::Create("Row", content);
    row->AddComponent<eng::UiRect>()->SetSizeDelta({606, 40});
    kit::Style(*row->AddComponent<eng::UiImage>(), kit::Slice::Row, i % 2 ? kit::kRowA : kit::kRowB);
    eng::SceneObject* badge = eng::SceneObject::Create("Badge", row);
    auto* br = badge->AddComponent<eng::UiRect>();
    br->SetAnchors({1, 0.5f}, {1, 0.5f});
    br->SetAnchoredPosition({-40, 0});
    br->SetSizeDelta({56, 30});
    kit::Style(*badge->AddComponent<eng::UiImage>(), kit::Slice::Badge, kit::kAccent);
    eng::SceneObject* label = eng::SceneObject::Create("Label", row);
    auto* lr = label->AddComponent<eng::UiRect>();
    lr->SetAnchors({0, 0}, {1, 1});
    lr->SetOffsets({16, 0}, {-90, 0});
    auto* text = label->AddComponent<eng::UiText>();
    kit::Style(*text, 26, kit::kText);
    text->SetAlignment(eng::TextAlign::Left, eng::TextVAlign::Middle);
    text->SetText(LabelOf(i));
    s.elements += 3;
    s.glyphs += eng::DecodeUtf8(text->Text()).size();
  }
  // The first pass rasterises the glyphs; later ones only lay out and rebuild.
  eng::UiSystem::Get().Update();
  return s;
}

void Count(benchmark::State& state, const Screen& s) {
  eng::RenderSystem::Get().RenderFrame();
  std::set<const void*> textures, materials;
  std::set<int> clips;
  std::set<std::tuple<const void*, const void*, const void*, int>> kinds;
  for (const eng::UiLayer* layer : eng::UiSystem::Get().LayersInDrawOrder()) {
    for (const eng::UiBatch& b : layer->list.Batches()) {
      textures.insert(b.texture);
      materials.insert(b.base);
      clips.insert(b.clip);
      kinds.insert({b.texture, b.target, b.base, b.clip});
    }
  }
  state.counters["elements"] = s.elements;
  state.counters["glyphs"] = static_cast<double>(s.glyphs);
  state.counters["drawCalls"] = eng::UiSystem::Get().Stats().drawCalls;
  state.counters["textures"] = static_cast<double>(textures.size());
  state.counters["materials"] = static_cast<double>(materials.size());
  state.counters["clips"] = static_cast<double>(clips.size());
  state.counters["kinds"] = static_cast<double>(kinds.size());
  state.counters["builds"] =
      benchmark::Counter(static_cast<double>(eng::UiSystem::Get().Stats().drawListBuilds), benchmark::Counter::kAvgIterations);
}

// A change anywhere lays the canvas out again and rebuilds its draw list.
void BM_UiLayoutAndDrawListBuild(benchmark::State& state) {
  Screen s = Build();
  float y = 0;
  for (auto _ : state) {
    y = y == 0 ? 1 : 0;
    s.content->SetAnchoredPosition({0, y});
    eng::UiSystem::Get().Update();
  }
  Count(state, s);
}
BENCHMARK(BM_UiLayoutAndDrawListBuild)->Unit(benchmark::kMicrosecond);

// Nothing changed: the tree is signed and compared, nothing laid out or built.
void BM_UiUnchangedFrame(benchmark::State& state) {
  Screen s = Build();
  for (auto _ : state) eng::UiSystem::Get().Update();
  Count(state, s);
}
BENCHMARK(BM_UiUnchangedFrame)->Unit(benchmark::kMicrosecond);

// A whole frame through the null backend after a change: passes and draws.
void BM_UiFrameAfterAChange(benchmark::State& state) {
  Screen s = Build();
  float y = 0;
  for (auto _ : state) {
    y = y == 0 ? 1 : 0;
    s.content->SetAnchoredPosition({0, y});
    eng::RenderSystem::Get().RenderFrame();
  }
  Count(state, s);
}
BENCHMARK(BM_UiFrameAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
