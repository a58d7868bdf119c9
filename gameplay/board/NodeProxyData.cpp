#include "gameplay/board/NodeProxyData.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/ports/IPlanarShadow.h"

namespace DedodiZavo {

NodeProxy* NodeProxyData::buildNodeProxy() const { return Build(/*colour=*/true, /*pose=*/true); }

NodeProxy* NodeProxyData::Build(bool colour, bool pose) const {
  eng::SceneObject* obj = eng::ServiceRegistry::Get<IBoardPool>().Get("Node");
  NodeProxy* bead = obj ? obj->GetComponent<NodeProxy>() : nullptr;
  if (!bead) {
    static eng::Logger log = eng::GetLogger("NodeProxyData");
    log->error("the pool \"Node\" gave no bead");
    return nullptr;
  }
  auto& t = bead->GetTransform();
  if (pose) {
    t.SetPosition(position);
    t.SetEulerAngles(eulerAngles);
  }
  t.SetLocalScale(localScale);
  bead->IsSVG = IsSVG;
  bead->IsCustom = IsCustom;
  bead->Color = Color;
  auto block = NodeProxy::SharedBlock();
  block->Clear();
  if (bead->PlanarShadow) bead->PlanarShadow->Init(block);
  if (colour && Color.a != 0.0f) bead->SetColor();
  bead->Pic_X = Pic_X;
  bead->Pic_Y = Pic_Y;
  bead->colorIndex = colorIndex;
  if (tally) bead->AttachTally(tally, countsForProgress, tallyCell);
  return bead;
}

NodeProxy* NodeProxyData::buildReadyNodeProxy() const { return buildReadyNodeProxy(NodeProxy::DetailLevelForBoard()); }

NodeProxy* NodeProxyData::buildReadyNodeProxy(int detailLevel) const {
  // The start state writes the colour with the shadow plane in one go: a
  // colour written before it would make each bead's block twice. It also sets
  // the pose, so the recipe's is not set first (each move tells the renderers).
  NodeProxy* bead = Build(/*colour=*/false, /*pose=*/false);
  if (!bead) return nullptr;
  auto& t = bead->GetTransform();
  if (t.Parent()) {
    // Below a parent the end position is where the recipe's lands in the world.
    t.SetPosition(position);
    bead->EndPos = t.Position();
  } else {
    bead->EndPos = position;
  }
  bead->StartPos = bead->EndPos + glm::vec3(0.0f, 0.3f, 0.0f);
  bead->InitNewState(detailLevel);
  bead->Object().SetLayerRecursively(NodeProxy::kHiddenLayer);
  return bead;
}

}  // namespace DedodiZavo
