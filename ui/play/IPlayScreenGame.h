#pragma once
// The direct calls the play and finish screens make on the running bead game,
// its tweezer and the board scene. The null service forwards to the game the
// game holder runs (nothing happens when none runs); tests register a fake.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/ServiceRegistry.h"

class IPlayScreenGame {
 public:
  virtual ~IPlayScreenGame() = default;
  virtual bool HasGame() = 0;
  // The running picture's id (a daily picture's slot id); empty when none runs.
  virtual std::string PlayId() = 0;
  virtual void SetEditMode(bool placing) = 0;
  virtual void CustomFinish() = 0;
  virtual void ShowCustomPreview() = 0;
  virtual void HideCustomPreview() = 0;
  virtual std::vector<glm::vec3> GuidePositions() = 0;
  virtual void AutoLocateGuideNodes() = 0;
  virtual void ShowGuideRemoveTip() = 0;
  virtual void FinishIroningAdComplete() = 0;
  // Closes the running game and forgets it; the board camera hides.
  virtual void CloseGame() = 0;
  virtual bool IsIroning() = 0;
  // The tweezer, when one exists: the palette entry chosen (screen offset of
  // the entry), the daily mode, the layer it draws on (0 under the guide, 2 normally).
  virtual void TweezerSelect(int entryIndex, const glm::vec2& offset) = 0;
  virtual void TweezerEditMode(bool placing) = 0;
  virtual void TweezerLayer(int layer) = 0;
  // Screen point (pixels, bottom-left origin) of the tweezer; false when none.
  virtual bool TweezerScreenPoint(glm::vec2& out) = 0;
  // A world point on the board seen by the board camera, in screen pixels.
  virtual bool BoardToScreen(const glm::vec3& world, glm::vec2& out) = 0;
  // The finish screen's board effects: the plane lowered or raised, the capture.
  virtual void MovePlane(float dy) = 0;
  virtual void Capture(const std::string& id) = 0;
  // What the finish light stands by: the flipped board's root (world), the main
  // camera's forward and up axes, the base's centre scale; false without them.
  struct FinishStage {
    glm::vec3 flipRoot{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec3 centerScale{1.0f};
  };
  virtual bool FinishStageOf(FinishStage& out) = 0;
};

template <>
struct eng::NullService<IPlayScreenGame> {
  static IPlayScreenGame& Get();
};
