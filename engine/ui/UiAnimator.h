#pragma once
// Plays named clips of tweens on its object when a trigger of the same name is
// set ("Out", "In"): a clip is a set of tracks, each moving one property from a
// value (the current one when none is given) to another over a time, after a
// delay, with an ease. A new trigger stops the running clip where it is; the
// clip's end is reported once. Runs on the tweening engine's scaled time.
//
// Template: {"type": "UI.Animator", "clips": {"Out": [
//     {"property": "scale", "from": [0, 0], "to": [1, 1], "duration": 0.3, "ease": "OutBack"},
//     {"property": "alpha", "to": 1, "duration": 0.2}]}}
// Properties: "alpha" (the object's canvas group, added when missing),
// "position" (the rect's anchored position, else the local position x and y),
// "scale" (local x and y), "rotation" (degrees about z), "color" (the graphic's).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class AnimatedProperty { Alpha, Position, Scale, Rotation, Color };

struct AnimatorTrack {
  AnimatedProperty property = AnimatedProperty::Alpha;
  bool hasFrom = false;
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  float duration = 0.25f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
};

struct AnimatorClip {
  std::vector<AnimatorTrack> tracks;
  float Length() const;
};

class UiAnimator : public Component {
 public:
  void SetClip(const std::string& name, AnimatorClip clip) { clips_[name] = std::move(clip); }
  bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
  // Plays the clip of that name; a name without a clip is logged and ignored.
  void SetTrigger(const std::string& name);
  // Jumps the running clip to its end (its end is reported).
  void Finish();
  void Stop();
  // The clip playing now, "" when none.
  const std::string& Playing() const { return playing_; }
  // Called with the clip's name when a clip has played to its end.
  std::function<void(const std::string&)> onClipDone;

  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnDestroyed() override { Stop(); }

 private:
  Tween MakeTween(const AnimatorTrack& track);

  std::map<std::string, AnimatorClip> clips_;
  std::string playing_;
  Sequence sequence_;
};

}  // namespace eng
