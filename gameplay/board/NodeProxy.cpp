/*
 * Carries one pooled bead from its hidden start pose to its place on the board, then to its fused
 * form, and back to the pool. Visibility has two independent switches: the layer (Show, Hide) and
 * whether a model is on (SetBaseShown, SetModelActive). Placement goes through SetDown and colour
 * through SetColor, and both end in Report, so an attached BoardTally follows the bead. StartPos,
 * EndPos and Color must be set before a start state is entered, since that step writes pose and
 * colour to the object.
 */
#include "gameplay/board/NodeProxy.h"

#include <algorithm>
#include <iterator>

#include "core/audio/AudioMgr.h"
#include "core/config/Env.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/BoardPieces.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/ports/ICameraPosTarget.h"
#include "gameplay/ports/IPlanarShadow.h"

namespace DedodiZavo {

PIXOLET_REGISTER_COMPONENT(NodeProxy, "DedodiZavo.NodeProxy")

namespace {

eng::MeshRenderer* RendererOf(eng::DetailLevels* lod) {
  return lod ? lod->Object().GetComponent<eng::MeshRenderer>() : nullptr;
}

// Switching an object costs the renderer lists a search, so only real changes go through.
void SetModelActive(eng::DetailLevels* lod, bool on) {
  if (lod && lod->Object().ActiveSelf() != on) lod->Object().SetActive(on);
}

void SetModelLayer(eng::DetailLevels* lod, int layer) {
  if (lod) lod->Object().SetLayer(layer);
}

}  // namespace

NodeProxy::NodeProxy() = default;

// The block keeps whatever the last bead wrote until someone clears it, so a user fills it and
// hands it to the renderers before another bead is touched.
std::shared_ptr<eng::PropertyBlock> NodeProxy::SharedBlock() {
  static auto block = std::make_shared<eng::PropertyBlock>();
  return block;
}

void NodeProxy::OnCreated() { FindParts(); }

// The tally is shared with the board and can outlive the bead, so the bead's share of the counts
// has to be taken out here.
void NodeProxy::OnDestroyed() {
  StopTweens(false);
  DetachTally();
}

// Fills empty slots only, so Spawn can run it again without replacing a part already found. For
// the loose model a child "Base" wins over a component on the bead's own object.
void NodeProxy::FindParts() {
  // A bead built in code has no children: its name searches are skipped.
  const bool hasChildren = !GetTransform().Children().empty();
  auto lodOf = [this, hasChildren](const char* name) -> eng::DetailLevels* {
    if (!hasChildren) return nullptr;
    auto* child = Object().FindChild(name);
    return child ? child->GetComponent<eng::DetailLevels>() : nullptr;
  };
  if (!BaseLOD) BaseLOD = lodOf("Base");
  if (!BaseLOD) BaseLOD = Object().GetComponent<eng::DetailLevels>();
  if (!FinishLOD) FinishLOD = lodOf("Finish");
  if (!CircleFinishLOD) CircleFinishLOD = lodOf("CircleFinish");
  if (!PlanarShadow) PlanarShadow = Object().GetComponent<IPlanarShadow>();
}

// When this holds, deactivating the model's object would switch off the whole bead, fused children
// included, so SetBaseShown works on the renderer instead.
bool NodeProxy::BaseOnSelf() const { return BaseLOD && HasObject() && &BaseLOD->Object() == &Object(); }

void NodeProxy::SetBaseShown(bool on) {
  if (!BaseOnSelf()) {
    SetModelActive(BaseLOD, on);
    return;
  }
  // Remembered apart from the renderer's own flag, because SetColor enables renderers and would
  // otherwise bring an ironed bead's loose model back.
  baseOff_ = !on;
  if (auto* base = RendererOf(BaseLOD); base && base->Enabled() != on) base->SetEnabled(on);
}

bool NodeProxy::BaseShown() const {
  if (!BaseLOD) return false;
  return BaseOnSelf() ? !baseOff_ : BaseLOD->Object().ActiveSelf();
}

// A map size of 15 gives level 1 at low quality and level 0 otherwise. CurrentMapSize has to be
// that of the running picture before this is asked.
int NodeProxy::DetailLevelForBoard() {
  const int m = eng::ServiceRegistry::Get<PlayRunData>().CurrentMapSize;
  const int limit = Env::QualityLevel() == QualityLevelType::Low ? 10 : 20;
  return m <= limit ? 0 : 1;
}

void NodeProxy::StopTweens(bool complete) {
  if (HasObject()) eng::TweenEngine::Get().KillTarget(&GetTransform(), complete);
}

void NodeProxy::Spawn() {
  FindParts();  // parts added after creation (templates resolve late)
  Hide();
  SetDown(false);
  Pic_X = Pic_Y = colorIndex = BuffID = -1;
}

// SetDown(false) runs while the tally is still attached. A counted bead that was down gives back
// its down count there, and DetachTally then finds isDown false and takes off just the built
// count, so nothing is subtracted twice.
void NodeProxy::Despawn() {
  Hide();
  SetBaseShown(true);
  SetModelActive(FinishLOD, false);
  SetModelActive(CircleFinishLOD, false);
  MarkIndex = MessageType = 0;
  StopTweens(false);
  BuffID = -1;  // the instanced path is off, so nothing is registered with a draw agent
  SetDown(false);
  isRaycastUp = false;
  raycastAlpha = 1.0f;
  DetachTally();
}

void NodeProxy::Show() {
  SetModelLayer(BaseLOD, kShownLayer);
  SetModelLayer(FinishLOD, kShownLayer);
  SetModelLayer(CircleFinishLOD, kShownLayer);
}

// The fused models keep their layer: Despawn and ResetInit, which also hide the bead, switch those
// off by their objects.
void NodeProxy::Hide() { SetModelLayer(BaseLOD, kHiddenLayer); }

void NodeProxy::InitState() { EnterStartState(false, DetailLevelForBoard()); }

void NodeProxy::InitNewState(int detailLevel) { EnterStartState(true, detailLevel); }

// Leaves isDown alone, so a placed bead must be lifted first, as ResetInit does. With freshBlock
// the shadow plane goes into the shared block and reaches the renderers with the colour write at
// the end.
void NodeProxy::EnterStartState(bool freshBlock, int detailLevel) {
  if (PlanarShadow) {
    if (freshBlock) {
      PlanarShadow->SetEnabledInBlock(true);
    } else {
      PlanarShadow->SetEnabled(true);
    }
  }
  SetBaseShown(true);
  SetModelActive(FinishLOD, false);
  SetModelActive(CircleFinishLOD, false);
  startRot = glm::vec3(-53.819f, -0.514f, -25.198f);
  GetTransform().SetPosition(StartPos);
  GetTransform().SetEulerAngles(startRot);
  if (BaseLOD) BaseLOD->ForceLevel(detailLevel);
  if (auto* finish = FinishOfKind()) finish->ForceLevel(detailLevel);
  // The mark may replace Color, so it is dealt with before SetShadowEnable, whose first step
  // writes the colour to the models.
  DealMarkIndex();
  SetShadowEnable(true);
}

void NodeProxy::EndState() {
  // Daily pictures stay as the player left them.
  if (IsCustom || isDown) return;
  ResetDown();
}

// Places the bead at once, with no tween or sound. A transparent bead counts as down too but stays
// on the hidden layer.
void NodeProxy::ResetDown() {
  SetDown(true);
  GetTransform().SetPosition(EndPos);
  GetTransform().SetEulerAngles(endRot);
  if (Color.a > 0.0f) Show();
}

// The bead counts as down from the moment it is released, not when it lands, so a second call
// during the fall does nothing. Earlier tweens are ended before the new pose is set, or they would
// go on writing to the same transform. The move takes 0.2 s, while the turn starts at 0.07 s and
// ends at 0.57 s, so the bead is still settling after it lands.
void NodeProxy::FallDown(const glm::vec3& position, const glm::vec3& rotation) {
  if (isDown) return;
  StopTweens(true);
  SetDown(true);
  Show();
  auto& t = GetTransform();
  t.SetPosition(position);
  t.SetEulerAngles(rotation);

  auto rotate = eng::Tweens::Rotate(t, endRot, 0.5f, eng::RotateMode::Shortest).SetDelay(0.07f);
  if (fallCurve) {
    rotate.SetEase(fallCurve);
  } else {
    rotate.SetEase(eng::Ease::OutQuad);
  }
  auto seq = eng::Tweens::NewSequence();
  // With the transform as its target the sequence is found by StopTweens, which kills by that same
  // target.
  seq.SetTarget(&t);
  seq.SetLink(this);
  seq.Append(eng::Tweens::Move(t, EndPos, 0.2f).SetEase(eng::Ease::OutQuad));
  eng::Ref<NodeProxy> self(this);
  seq.OnStart([self] {
    if (auto* bead = self.Get()) bead->PlayDownSound();
  });
}

// Returns whether the bead changed to its fused model; on false nothing was touched. The scale is
// read first because it is the tween's end value: a bead of scale 2 grows from 0.75 back to 2 in
// 0.8 s.
bool NodeProxy::Ironing() {
  // Daily beads iron only when placed; catalogue beads only when visible.
  if (IsCustom ? !isDown : Color.a <= 0.0f) return false;
  SetBaseShown(false);
  SetModelActive(FusedModel(IsSVG), true);
  auto& t = GetTransform();
  const glm::vec3 scale = t.LocalScale();
  eng::Tweens::Scale(t, scale, 0.8f).From(scale - glm::vec3(1.25f)).SetEase(eng::Ease::OutCubic);
  return true;
}

void NodeProxy::ResetInit() {
  if (!isDown) return;
  SetDown(false);
  Hide();
  InitState();
}

void NodeProxy::RaycastUp() {
  isRaycastUp = true;
  raycastAlpha = 0.5f;
  SetColor();
}

void NodeProxy::RaycastDown() {
  isRaycastUp = false;
  raycastAlpha = 1.0f;
  SetColor();
}

void NodeProxy::SetColor() {
  auto* base = RendererOf(BaseLOD);
  auto* finish = RendererOf(FinishOfKind());
  // A loose model on the bead's own object stays off once ironed; in the other layout its object
  // decides, so the renderer can be enabled freely.
  if (base) base->SetEnabled(!(baseOff_ && BaseOnSelf()));
  if (finish) finish->SetEnabled(true);
  auto block = SharedBlock();
  const bool black = Color == glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // By id: every bead of a board writes these two.
  static const eng::PropertyId glossiness = eng::PropertyIdOf("_Glossiness");
  static const eng::PropertyId color = eng::PropertyIdOf("_Color");
  block->SetFloatById(glossiness, black ? 0.5f : 1.0f);
  // The display alpha becomes the bead's alpha; a transparent bead stays
  // transparent, so it is never shown and never irons.
  if (Color.a > 0.0f) Color.a = raycastAlpha;
  block->SetVectorById(color, Color);
  if (base) base->SetPropertyBlock(*block);
  if (finish) finish->SetPropertyBlock(*block);
  Report();
}

void NodeProxy::SetShadowEnable(bool on) {
  SetColor();
  if (PlanarShadow) PlanarShadow->SetEnabled(on);
}

// The slot is a reference to the member, so assigning it stores the model and later calls return
// at once. Without an object to build on, the result is whatever the slot holds, possibly null.
eng::DetailLevels* NodeProxy::FusedModel(bool circle) {
  eng::DetailLevels*& slot = circle ? CircleFinishLOD : FinishLOD;
  if (slot || !HasObject()) return slot;
  eng::SceneObject* model = BoardPieces::AddFusedModel(Object(), circle);
  slot = model->GetComponent<eng::DetailLevels>();
  if (!slot) return nullptr;
  // What the loose model was given since the bead was spawned.
  if (BaseLOD) {
    if (BaseLOD->IsForced()) slot->ForceLevel(BaseLOD->ForcedLevel());
    // A placed bead's fused model goes on the shown layer whatever layer the loose one has;
    // otherwise it copies the loose one and stays hidden with it.
    model->SetLayer(isDown ? kShownLayer : BaseLOD->Object().Layer());
  }
  if (auto* base = RendererOf(BaseLOD); base && base->SharedBlock()) {
    if (auto* fused = RendererOf(slot)) fused->SetPropertyBlock(base->Block());
  }
  if (PlanarShadow) PlanarShadow->RenderersAdded();
  return slot;
}

void NodeProxy::PlayDownSound() {
  if (auto* audio = AudioMgr::Existing()) audio->PlayNodeDownSound();
}

void NodeProxy::DealMarkIndex() {
  if (MarkIndex > 0) Color = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
}

void NodeProxy::DealMarkMessage() {
  if (std::find(std::begin(kCameraMessages), std::end(kCameraMessages), MessageType) == std::end(kCameraMessages)) {
    return;
  }
  eng::SceneObject* parent = Object().Parent();
  auto* target = parent ? parent->GetComponent<ICameraPosTarget>() : nullptr;
  if (!target) {
    eng::GetLogger("NodeProxy")->warn("bead {} carries camera message {} but its parent has no camera target",
                                      Object().Name(), MessageType);
    return;
  }
  target->UpdateCameraPos(MessageType);
}

// Leaving the old tally first keeps a bead attached twice from being counted twice. A bead already
// down is added to both counts, which is what DetachTally later takes off.
void NodeProxy::AttachTally(std::shared_ptr<BoardTally> tally, bool countsForProgress, int cell) {
  DetachTally();
  if (!tally) return;
  tally_ = std::move(tally);
  countsForProgress_ = countsForProgress;
  tallyCell_ = cell;
  if (countsForProgress_) {
    tally_->AddBuilt(1);
    if (isDown) tally_->AddDown(1);
  }
  Report();
}

// Exactly undoes AttachTally, then reports the cell with its first flag false, where Report passes
// true. The cell number and the tally are still needed for that, so they are cleared last.
void NodeProxy::DetachTally() {
  if (!tally_) return;
  if (countsForProgress_) {
    tally_->AddBuilt(-1);
    if (isDown) tally_->AddDown(-1);
  }
  tally_->RefreshCell(tallyCell_, false, false, Color);
  tally_.reset();
  tallyCell_ = -1;
  countsForProgress_ = false;
}

// Changes of isDown have to come through here: writing the field directly would leave the down
// count wrong. Repeated calls with the same value count nothing.
void NodeProxy::SetDown(bool down) {
  if (down == isDown) return;
  isDown = down;
  if (tally_ && countsForProgress_) tally_->AddDown(down ? 1 : -1);
  Report();
}

void NodeProxy::Report() {
  if (tally_) tally_->RefreshCell(tallyCell_, true, isDown, Color);
}

}  // namespace DedodiZavo
