/*
 * Builds one options container whose switches, sliders and buttons read and write a DebugOptions
 * object through lambdas, and adds it to the debug panel. Register is the entry: it checks for an
 * existing container, then hands the shared options to BuildContainer. Changes made elsewhere come
 * back through the property-changed handler, which refreshes the panel. The shadow buttons work on
 * shaders instead: they find a tweezer, a node and a tile and cap the level of detail of each
 * one's shader.
 */
#include "app/debug/DebugOptionsRegistration.h"

#include "core/debug/DebugOptions.h"
#include "core/pool/MonoPoolMgr.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLod.h"
#include "engine/scene/World.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DebugOptions");
  return log;
}

// A null object, an object without a mesh renderer and a renderer without a material all end in
// the same log line, so callers can pass on whatever they found without checking it. The cap is
// set on the material's shader and not on the object.
void LimitShaderOf(const eng::SceneObject* object, int lod, const char* what) {
  const eng::MeshRenderer* renderer = object ? object->GetComponentInChildren<eng::MeshRenderer>(true) : nullptr;
  const auto material = renderer ? renderer->GetMaterial() : nullptr;
  if (!material) {
    Log()->info("{}: no renderer to limit", what);
    return;
  }
  eng::ShaderLod::SetMaximum(material->Shader(), lod);
}

// A pooled object lends its shader and goes straight back.
void LimitPooledShader(const char* pool, int lod) {
  // Without a pool manager the object stays null; LimitShaderOf then logs the pool's name and
  // nothing is put back.
  MonoPoolMgr* pools = MonoPoolMgr::Existing();
  eng::SceneObject* object = pools ? pools->Get(pool) : nullptr;
  LimitShaderOf(object, lod, pool);
  if (object) {
    if (auto* recycled = object->GetComponent<RecycleMono>()) pools->PutBack(recycled);
  }
}

// The tweezer is looked up through the scene, while nodes and tiles are borrowed from their pools.
// Each of the three is handled on its own, so a missing tweezer does not stop the other two.
void SetShadowLevels(int tweezer, int node, int tile) {
  const SceneProxy* scene = eng::World::Get().FindComponentOfType<SceneProxy>();
  LimitShaderOf(scene ? scene->TweezerObject() : nullptr, tweezer, "tweezer");
  LimitPooledShader("Node", node);
  LimitPooledShader("Tile", tile);
}

}  // namespace

namespace DebugOptionsRegistration {

void AddCoins() {
  auto& data = DataManager::Instance();
  // Adds to the present balance: 150 coins become 6150.
  data.SetCoins(data.Coins() + 6000);
}

void PlanarShadow() { SetShadowLevels(200, 200, 200); }
// The tweezer gets a higher cap than in PlanarShadow (300 against 200), the node and the tile a
// lower one (100 against 200).
void ClosePlanarShadow() { SetShadowLevels(300, 100, 100); }

std::shared_ptr<eng::DebugOptionContainer> BuildContainer(DebugOptions& o) {
  auto c = std::make_shared<eng::DebugOptionContainer>(kContainerName);
  // The lambdas hold the options by reference, so the options must outlive the container.
  c->AddSwitch("TestSwitcher", "SkipAdBoolean", [&o] { return o.SkipAdBoolean(); },
               [&o](bool v) { o.SetSkipAdBoolean(v); });
  c->AddSwitch("TestSwitcher", "IsZhCNBoolean", [&o] { return o.IsZhCNBoolean(); },
               [&o](bool v) { o.SetIsZhCNBoolean(v); });
  c->AddSwitch("TestSwitcher", "IsPlayPutTweezer", [&o] { return o.IsPlayPutTweezer(); },
               [&o](bool v) { o.SetIsPlayPutTweezer(v); });
  c->AddWholeSlider("Test", "VibrationRange", 0, 100, [&o] { return o.VibrationRange(); },
                    [&o](int v) { o.SetVibrationRange(v); });
  c->AddDecimalSlider("Test", "TweezerScale", 0.0f, 10.0f, [&o] { return o.TweezerScale(); },
                      [&o](float v) { o.SetTweezerScale(v); });
  c->AddDecimalSlider("Test", "TweezerHeight", 0.0f, 20.0f, [&o] { return o.TweezerHeight(); },
                      [&o](float v) { o.SetTweezerHeight(v); });
  c->AddAction("TestButton", "PlanarShadow", PlanarShadow);
  c->AddAction("TestButton", "ClosePlanarShadow", ClosePlanarShadow);
  c->AddAction("TestButton", "AddCoins", AddCoins);
  c->AddAction("TestButton", "FillAll", [&o] { o.FillAll(); });
  c->AddAction("TestButton", "IronAll", [&o] { o.IronAll(); });
  c->AddAction("TestButton", "ShowIcons", [&o] { o.ShowIcons(); });
  c->AddAction("TestButton", "HideIcons", [&o] { o.HideIcons(); });
  // The standard notice refreshes what the panel shows.
  std::weak_ptr<eng::DebugOptionContainer> weak = c;
  // The handler holds the container weakly: it does not keep a dropped container alive, and once
  // the container is gone the notice does nothing.
  o.AddNotifyPropertyChanged([weak](DebugOptions&, const std::string& name) {
    if (auto container = weak.lock()) container->Refresh(name);
  });
  return c;
}

void Register() {
  auto& panel = eng::DebugOptionsPanel::Get();
  // A second call stops here, before BuildContainer could subscribe another handler to the shared
  // options.
  if (panel.Find(kContainerName)) return;
  panel.AddContainer(BuildContainer(DebugOptions::Current()));
}

}  // namespace DebugOptionsRegistration
