#pragma once
// The bead on a tile: hovering at its start pose until the tweezer drops it,
// then falling into place; ironing swaps the loose model for the fused one.
#include <memory>

#include <glm/glm.hpp>

#include "core/pool/RecycleMono.h"
#include "engine/render/ShaderProperties.h"
#include "engine/tween/Ease.h"

namespace eng {
class DetailLevels;
class MeshRenderer;
}  // namespace eng
class IPlanarShadow;
class BoardTally;

namespace DedodiZavo {

class NodeProxy : public RecycleMono {
 public:
  static constexpr int kShownLayer = 0;
  static constexpr int kHiddenLayer = 4;

  NodeProxy();
  void Despawn() override;
  void Spawn() override;

  // Parts found on the object: children "Base", "Finish", "CircleFinish" with
  // their detail levels, and the planar shadow. The loose model may sit on the
  // bead's own object instead of a child "Base" (beads built in code); it is
  // then switched off by its renderer, not its object. A fused model may be
  // missing until the bead is first ironed (FusedModel builds it).
  eng::DetailLevels* BaseLOD = nullptr;
  eng::DetailLevels* FinishLOD = nullptr;
  eng::DetailLevels* CircleFinishLOD = nullptr;
  std::shared_ptr<const eng::EaseCurve> fallCurve;  // none: ease out quad
  IPlanarShadow* PlanarShadow = nullptr;

  int Pic_X = -1, Pic_Y = -1, colorIndex = -1;
  glm::vec3 StartPos{0.0f}, EndPos{0.0f};
  glm::vec4 Color{0.0f};
  int MarkIndex = 0, MessageType = 0;
  int BuffID = -1;
  bool IsSVG = false;
  bool IsCustom = false;  // bead of a daily picture
  bool isDown = false;
  bool isRaycastUp = false;
  float raycastAlpha = 1.0f;
  glm::vec3 startRot{-53.819f, -0.514f, -25.198f};
  glm::vec3 endRot{-90.0f, 0.0f, 0.0f};

  // The property block every bead shares; rewritten per bead.
  static std::shared_ptr<eng::PropertyBlock> SharedBlock();

  void Show();
  void Hide();
  void InitState();
  // InitState of a bead just built from its recipe with the shared block
  // cleared, at a detail level the caller worked out once for many beads: the
  // shadow plane goes into the block and the colour write that follows applies
  // both, instead of a plane-only copy first.
  void InitNewState(int detailLevel);
  void EndState();
  void ResetDown();
  void FallDown(const glm::vec3& position, const glm::vec3& rotation);
  bool Ironing();
  void ResetInit();
  void RaycastUp();
  void RaycastDown();
  void SetColor();
  void SetShadowEnable(bool on);
  // The fused model of a vector bead (circle) or a bitmap one, built on first
  // use with the loose model's level, colour, layer and shadow.
  eng::DetailLevels* FusedModel(bool circle);
  void PlayDownSound();
  void SetColorIndex(int index) { colorIndex = index; }
  int GetColorIndex() const { return colorIndex; }
  void DealMarkIndex();
  // Message codes 1 and 10 are handed to the parent's camera target.
  static constexpr int kCameraMessages[] = {1, 10};
  void DealMarkMessage();

  // The board's running counts (see BoardTally); none for vector beads.
  void AttachTally(std::shared_ptr<BoardTally> tally, bool countsForProgress, int cell);

  // Fixed detail level of the bead models for the running picture.
  static int DetailLevelForBoard();
  // Whether the loose model is switched on (its object, or its renderer when
  // it sits on the bead's own object).
  bool BaseShown() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void SetBaseShown(bool on);
  bool BaseOnSelf() const;
  void EnterStartState(bool freshBlock, int detailLevel);
  void SetDown(bool down);
  void Report();
  void DetachTally();
  eng::DetailLevels* FinishOfKind() const { return IsSVG ? CircleFinishLOD : FinishLOD; }
  void StopTweens(bool complete);

  std::shared_ptr<BoardTally> tally_;
  bool countsForProgress_ = false;
  bool baseOff_ = false;  // the loose model on this object is switched off
  int tallyCell_ = -1;
};

}  // namespace DedodiZavo
