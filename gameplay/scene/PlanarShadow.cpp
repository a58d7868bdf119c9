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
  m_Single = found.size() == 1 ? found.front() : nullptr;
  if (found.size() > 1) {
    m_More = std::make_unique<std::vector<eng::MeshRenderer*>>(found);
  } else {
    m_More.reset();
  }
}

namespace {
// Shadows waiting for the next frame, in the order they were given blocks. One
// wait serves them all: a board hands out a hundred thousand blocks at once.
struct Waiting {
  std::vector<eng::Ref<PlanarShadow>> shadows;
  std::weak_ptr<int> wait;  // alive while the wait that serves them is pending
};
Waiting& Pending() {
  static Waiting waiting;
  return waiting;
}
}  // namespace

void PlanarShadow::Init(std::shared_ptr<eng::PropertyBlock> block) {
  m_Block = std::move(block);
  // Next frame: by then the board has written the rest of the shared block.
  Waiting& pending = Pending();
  pending.shadows.emplace_back(this);
  if (!pending.wait.expired()) return;
  // A wait dropped with its scheduler (a cleared world) is made again here.
  auto token = std::make_shared<int>(0);
  pending.wait = token;
  CoroMgr::Instance().Wait(0.0f, [token] {
    std::vector<eng::Ref<PlanarShadow>> due;
    due.swap(Pending().shadows);
    Pending().wait.reset();
    for (auto& ref : due) {
      if (PlanarShadow* shadow = ref.Get()) shadow->UpdateShader();
    }
  });
}

namespace {
eng::PropertyId PlaneId() {
  static const eng::PropertyId id = eng::PropertyIdOf(PlanarShadow::kShadowPlane);
  return id;
}
}  // namespace

void PlanarShadow::UpdateShader() {
  if (!m_Block) return;
  m_Block->SetVectorById(PlaneId(), m_Enabled ? m_ShadowPlane : glm::vec4(0.0f));
  ApplyBlock();
}

void PlanarShadow::SetEnabled(bool on) {
  m_Enabled = on;
  if (!m_Block) return;
  if (on) {
    UpdateShader();
  } else {
    m_Block->SetVectorById(PlaneId(), glm::vec4(0.0f));
    ApplyBlock();
  }
}

void PlanarShadow::SetEnabledInBlock(bool on) {
  m_Enabled = on;
  if (m_Block) m_Block->SetVectorById(PlaneId(), on ? m_ShadowPlane : glm::vec4(0.0f));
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
