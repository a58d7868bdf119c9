#include "gameplay/scene/PlanarShadow.h"

#include "core/singleton/CoroMgr.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

PIXOLET_REGISTER_COMPONENT(PlanarShadow, "PlanarShadow");

void PlanarShadow::GatherRenderers() {
  static thread_local std::vector<eng::MeshRenderer*> found;
  found.clear();
  if (HasObject()) Object().GetComponentsInChildren<eng::MeshRenderer>(found, true);
  DropRendererList();
  if (found.size() > 1) {
    m_More = new std::vector<eng::MeshRenderer*>(found);
    m_HasMore = true;
  } else {
    m_Single = found.empty() ? nullptr : found.front();
  }
}

void PlanarShadow::DropRendererList() {
  if (m_HasMore) delete m_More;
  m_HasMore = false;
  m_Single = nullptr;
}

// Shadows waiting for the next frame, in the order they were given blocks. One
// wait serves them all: a board hands out a hundred thousand blocks at once.
// Plain pointers, a slot each: a shadow destroyed while waiting empties its
// slot, in the list still filling or in the one being applied.
struct PlanarShadowWaiting {
  std::vector<PlanarShadow*> shadows;
  std::vector<PlanarShadow*>* applying = nullptr;  // the list the wait is applying
  std::weak_ptr<int> wait;  // alive while the wait that serves them is pending

  // Never destroyed: shadows still waiting may be destroyed at exit, after statics.
  static PlanarShadowWaiting& Get() {
    static auto* waiting = new PlanarShadowWaiting();
    return *waiting;
  }
  void Add(PlanarShadow* shadow) {
    Leave(shadow);  // given a block twice before the frame: applied once, in its latest place
    shadow->m_WaitSlot = static_cast<uint32_t>(shadows.size());
    shadows.push_back(shadow);
  }
  void Leave(PlanarShadow* shadow) {
    const uint32_t slot = shadow->m_WaitSlot;
    if (slot == PlanarShadow::kNotWaiting) return;
    shadow->m_WaitSlot = PlanarShadow::kNotWaiting;
    for (std::vector<PlanarShadow*>* list : {&shadows, applying}) {
      if (list && slot < list->size() && (*list)[slot] == shadow) (*list)[slot] = nullptr;
    }
  }
  void ApplyDue() {
    std::vector<PlanarShadow*> due;
    due.swap(shadows);
    wait.reset();
    applying = &due;
    for (PlanarShadow*& shadow : due) {
      PlanarShadow* s = shadow;
      if (!s) continue;
      shadow = nullptr;
      s->m_WaitSlot = PlanarShadow::kNotWaiting;
      if (!s->IsDestroyed()) s->UpdateShader();
    }
    applying = nullptr;
  }
};

PlanarShadow::~PlanarShadow() {
  PlanarShadowWaiting::Get().Leave(this);
  DropRendererList();
}

void PlanarShadow::Init(std::shared_ptr<eng::PropertyBlock> block) {
  m_Block = std::move(block);
  // Next frame: by then the board has written the rest of the shared block.
  PlanarShadowWaiting& waiting = PlanarShadowWaiting::Get();
  waiting.Add(this);
  if (!waiting.wait.expired()) return;
  // A wait dropped with its scheduler (a cleared world) is made again here.
  auto token = std::make_shared<int>(0);
  waiting.wait = token;
  CoroMgr::Instance().Wait(0.0f, [token] { PlanarShadowWaiting::Get().ApplyDue(); });
}

namespace {
eng::PropertyId PlaneId() {
  static const eng::PropertyId id = eng::PropertyIdOf(PlanarShadow::kShadowPlane);
  return id;
}
}  // namespace

void PlanarShadow::WritePlane() {
  m_Block->SetVectorById(PlaneId(), m_Enabled ? m_ShadowPlane : glm::vec4(0.0f));
}

void PlanarShadow::UpdateShader() {
  if (!m_Block) return;
  WritePlane();
  ApplyBlock();
}

void PlanarShadow::SetEnabled(bool on) {
  m_Enabled = on;
  UpdateShader();
}

void PlanarShadow::SetEnabledInBlock(bool on) {
  m_Enabled = on;
  if (m_Block) WritePlane();
}

void PlanarShadow::ApplyBlock() {
  // The shared block is rewritten for every tile or bead, so a frame later it
  // holds the last object's colour: each renderer keeps its own values and
  // takes the shadow plane (and whatever it never had) from the block. One
  // copy per renderer, handed over; none when the renderer holds it all.
  const eng::PropertyId planeId = PlaneId();
  glm::vec4 plane(0.0f);
  m_Block->FindVector(planeId, plane);
  for (eng::MeshRenderer* r : Renderers()) {
    if (!r || r->IsDestroyed()) continue;
    const eng::PropertyBlock& mine = r->Block();
    // Nearly always the renderer holds it all already (the plane included):
    // nothing to copy.
    glm::vec4 minePlane;
    if (mine.FindVector(planeId, minePlane) && minePlane == plane && mine.SetsEveryScalarOf(*m_Block)) continue;
    eng::PropertyBlock own;
    own.AssignUnion(mine, *m_Block);
    own.SetVectorById(planeId, plane);  // present already: the block has it
    if (own.SameValues(mine)) continue;
    r->SetPropertyBlock(std::move(own));
  }
}

MatrixData PlanarShadow::GetMatrixData() const {
  MatrixData data;
  data.active = true;
  const auto renderers = Renderers();
  if (!renderers.empty() && renderers.front()) data.matrix = renderers.front()->GetTransform().LocalToWorld();
  return data;
}
