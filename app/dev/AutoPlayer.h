#pragma once
// --autoplay: plays the running picture with synthetic mouse input, as a person
// would: serpentine swipes of the tweezer over the beads of the colour in play,
// group after group (daily pictures: a long press to arm the tweezer, each
// colour chosen in turn, then the done button), then serpentine swipes of the
// iron over the board. Gives up when nothing progresses for a while.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace DedodiZavo {
class TileProxy;
}
class BeadColorGame;
class Tweezer;
namespace eng {
class Camera;
}

class AutoPlayer : public eng::Component {
 public:
  // Game seconds without a placed or ironed bead before giving up.
  static constexpr double kStallSeconds = 30.0;
  // Largest finger step per frame, in pixels.
  float maxStepPixels = 40.0f;

  bool Stalled() const { return stalled_; }
  const std::string& StallReason() const { return stallReason_; }
  int Presses() const { return presses_; }

 protected:
  void OnUpdate() override;

 private:
  enum class DailyState { Approach, Arm, Sweep };

  void FillStep(BeadColorGame& game);
  void DailyStep(BeadColorGame& game, Tweezer& tweezer, eng::Camera& camera);
  void TrackReached(DedodiZavo::TileProxy& target, float distance);
  void IronStep(BeadColorGame& game);
  void Press(const glm::vec2& at);
  // A tap on an interface element of the play screen, over two frames (down,
  // then up); false when the screen or the element is not there.
  bool TapElement(const std::string& path);
  // 1 tapped, 0 scrolled the palette to it (tap again), -1 no such entry shown.
  int TapColorEntry(int colorIndex);
  // Runs a pending tap's second frame; true while one is pending.
  bool FinishTap();
  void MoveFinger(const glm::vec2& to);
  void Lift();
  // The next target of the plan, skipping done ones; a target reached but not
  // done within a few frames goes to the back.
  DedodiZavo::TileProxy* NextTarget(bool ironing, const glm::vec2& toolScreen, float reachPixels);
  // regrip: at the screen's edge, let go so the next press takes the tool where
  // it is (the tweezer); otherwise hold the finger there (the iron keeps pressing).
  void Steer(const glm::vec3& toolWorld, const glm::vec3& targetWorld, float gain, bool regrip = true);
  bool TargetDone(const DedodiZavo::TileProxy& tile, bool ironing) const;
  void Plan(std::vector<DedodiZavo::TileProxy*> cells);
  int Progress(const BeadColorGame& game) const;
  void ReportStall(const BeadColorGame& game);

  bool down_ = false;
  bool tapPending_ = false;
  glm::vec2 finger_{0.0f};
  const char* waitingFor_ = "";  // what held the tool this frame (for the stall report)
  glm::vec2 toolScreen_{-1.0f};  // where the tool was last steered from (for the stall report)
  std::vector<eng::Ref<DedodiZavo::TileProxy>> plan_;
  size_t planKey_ = SIZE_MAX;
  int reachedFrames_ = 0;
  DedodiZavo::TileProxy* lastTarget_ = nullptr;
  DailyState daily_ = DailyState::Approach;
  int dailyColor_ = -1;
  int armFrames_ = 0;
  bool customFinished_ = false;
  int lastProgress_ = -1;
  double lastProgressTime_ = 0.0;
  double lastCheckTime_ = -1.0;
  bool stalled_ = false;
  std::string stallReason_;
  int presses_ = 0;
};
