/*
 * Turns named clip descriptions into tween sequences that move properties of the component's own
 * object. ReadFields fills the clip map from a template; SetTrigger looks a clip up there, stops
 * the running one, writes the starting pose and builds one sequence from its tracks. Each tween
 * reaches the object through Read and Write, which pack any property into a vec4. The name of the
 * running clip is the shared state: it is cleared on stop and on completion, and the completion
 * handler reports an end only while that name still matches.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(UiAnimator, "UI.Animator")

namespace {

Logger& Log() {
  static Logger log = GetLogger("UiAnimator");
  return log;
}

// Names match exactly, case included; on failure out is left untouched.
bool ParseProperty(const std::string& name, AnimatedProperty& out) {
  static const std::pair<const char*, AnimatedProperty> kNames[] = {
      {"alpha", AnimatedProperty::Alpha},       {"position", AnimatedProperty::Position},
      {"scale", AnimatedProperty::Scale},       {"rotation", AnimatedProperty::Rotation},
      {"color", AnimatedProperty::Color}};
  for (const auto& [n, p] : kNames) {
    if (name == n) {
      out = p;
      return true;
    }
  }
  return false;
}

// Number of leading vec4 components the tween gets for a property. It must agree with the layout
// that Read and Write use, for example 2 for a scale held in x and y.
int Dimensions(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Rotation: return 1;
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale: return 2;
    case AnimatedProperty::Color: return 4;
  }
  return 1;
}

// A number or a list of up to four finite numbers.
bool ReadVector(const json::Json& j, glm::vec4& out) {
  if (j.is_number()) {
    const float v = j.get<float>();
    if (!std::isfinite(v)) return false;
    out = glm::vec4(v, 0, 0, 0);
    return true;
  }
  // Components missing from the list keep these defaults, so a color given as [1, 0.5, 0] becomes
  // (1, 0.5, 0, 1) and stays opaque.
  double v[4] = {0, 0, 0, 1};
  if (!j.is_array() || j.empty() || j.size() > 4) return false;
  if (!templatevalue::ReadNumbers(j, v, static_cast<int>(j.size()))) return false;
  for (double d : v) {
    if (!std::isfinite(d)) return false;
  }
  out = glm::vec4(v[0], v[1], v[2], v[3]);
  return true;
}

// Unused components are filled with zeros. An object without the needed component still yields a
// start value: alpha 1 without a canvas group, white without a graphic.
glm::vec4 Read(SceneObject& o, AnimatedProperty p) {
  Transform& t = o.GetTransform();
  switch (p) {
    case AnimatedProperty::Alpha: {
      const CanvasGroup* g = o.GetComponent<CanvasGroup>();
      return glm::vec4(g ? g->Alpha() : 1.0f, 0, 0, 0);
    }
    case AnimatedProperty::Position: {
      if (const UiRect* r = o.GetComponent<UiRect>()) return glm::vec4(r->AnchoredPosition(), 0, 0);
      return glm::vec4(t.LocalPosition().x, t.LocalPosition().y, 0, 0);
    }
    case AnimatedProperty::Scale: return glm::vec4(t.LocalScale().x, t.LocalScale().y, 0, 0);
    case AnimatedProperty::Rotation: return glm::vec4(t.LocalEulerAngles().z, 0, 0, 0);
    case AnimatedProperty::Color: {
      const UiGraphic* g = o.GetComponent<UiGraphic>();
      return g ? g->Color() : glm::vec4(1.0f);
    }
  }
  return glm::vec4(0.0f);
}

// Counterpart of Read, choosing the same source for each property. Position and scale keep the
// current z, and rotation keeps x and y, since the tween carries only the animated components. A
// color written to an object without a graphic is dropped, while a missing canvas group is
// created.
void Write(SceneObject& o, AnimatedProperty p, const glm::vec4& v) {
  Transform& t = o.GetTransform();
  switch (p) {
    case AnimatedProperty::Alpha: o.GetOrAddComponent<CanvasGroup>()->SetAlpha(v.x); break;
    case AnimatedProperty::Position:
      if (UiRect* r = o.GetComponent<UiRect>()) {
        r->SetAnchoredPosition(glm::vec2(v));
      } else {
        t.SetLocalPosition({v.x, v.y, t.LocalPosition().z});
      }
      break;
    case AnimatedProperty::Scale: t.SetLocalScale({v.x, v.y, t.LocalScale().z}); break;
    case AnimatedProperty::Rotation: {
      glm::vec3 e = t.LocalEulerAngles();
      e.z = v.x;
      t.SetLocalEulerAngles(e);
      break;
    }
    case AnimatedProperty::Color:
      if (UiGraphic* g = o.GetComponent<UiGraphic>()) g->SetColor(v);
      break;
  }
}

}  // namespace

// The latest track end, not the sum: tracks of 0.4 without delay and 0.3 after a delay of 0.2 give
// 0.5. A clip without tracks gives 0.
float AnimatorClip::Length() const {
  float length = 0;
  for (const AnimatorTrack& t : tracks) length = std::max(length, t.delay + t.duration);
  return length;
}

// The lambdas capture the object pointer and the property by value, so they do not depend on the
// track, which may be replaced in clips_ while the tween runs.
Tween UiAnimator::MakeTween(const AnimatorTrack& track) {
  SceneObject* o = &Object();
  const AnimatedProperty p = track.property;
  Tween tween = TweenEngine::Get().Create([o, p] { return Read(*o, p); },
                                          [o, p](const glm::vec4& v) { Write(*o, p, v); }, track.to,
                                          track.duration, Dimensions(p));
  tween.SetEase(track.ease);
  return tween;
}

void UiAnimator::SetTrigger(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    Log()->warn("{}: no clip for the trigger {}", HasObject() ? Object().Name() : "?", name);
    return;
  }
  // Comes after the lookup, so an unknown trigger leaves the running clip alone.
  Stop();
  // Every track starts from its "from" at the trigger, delayed ones too, so a
  // clip always begins from the same pose.
  for (const AnimatorTrack& track : it->second.tracks) {
    // Written before any tween exists, so a getter can only see the starting pose. If two tracks
    // give a "from" for one property, the later one in the list wins.
    if (track.hasFrom) Write(Object(), track.property, track.from);
  }
  playing_ = name;
  sequence_ = Tweens::NewSequence();
  for (const AnimatorTrack& track : it->second.tracks) sequence_.Insert(track.delay, MakeTween(track));
  // A clip of no length still takes a frame, so its end comes after the trigger returns.
  if (it->second.tracks.empty()) sequence_.AppendInterval(0.0f);
  sequence_.SetTarget(this).SetLink(this);
  // The name is cleared before the callback, because onClipDone may set the next trigger and
  // clearing afterwards would erase that clip's name.
  sequence_.OnComplete([this, name] {
    if (playing_ != name) return;
    playing_.clear();
    if (onClipDone) onClipDone(name);
  });
}

// Leaves playing_ alone; the completion handler needs it to recognise the clip and clears it
// itself.
void UiAnimator::Finish() {
  if (sequence_.IsActive()) sequence_.Complete();
}

// Clearing the name first makes the handler's name check fail, so a stopped clip is not reported
// as done.
void UiAnimator::Stop() {
  playing_.clear();
  if (sequence_.IsActive()) sequence_.Kill();
}

void UiAnimator::ReadFields(TemplateFields& f) {
  const json::Json* clips = f.Raw("clips");
  if (!clips || clips->is_null()) return;
  if (!clips->is_object()) {
    Log()->error("template '{}' node '{}': \"clips\" is not an object of clip names", f.TemplateName(), f.NodePath());
    return;
  }
  for (const auto& [name, tracks] : clips->items()) {
    AnimatorClip clip;
    int bad = 0;
    if (tracks.is_array()) {
      for (const auto& t : tracks) {
        AnimatorTrack track;
        // A track needs a known property and a readable "to". A "from" is optional, but one that
        // is present and unreadable rejects the whole track. hasFrom is set within the condition
        // itself.
        const bool ok = t.is_object() && t.contains("property") && t["property"].is_string() &&
                        ParseProperty(t["property"].get<std::string>(), track.property) && t.contains("to") &&
                        ReadVector(t["to"], track.to) &&
                        (!t.contains("from") || (track.hasFrom = ReadVector(t["from"], track.from)));
        if (!ok) {
          ++bad;
          continue;
        }
        if (t.contains("duration") && t["duration"].is_number()) track.duration = t["duration"].get<float>();
        if (t.contains("delay") && t["delay"].is_number()) track.delay = t["delay"].get<float>();
        // Written as a negated comparison so that NaN, which fails every comparison, becomes 0
        // just like a negative number.
        if (!(track.duration >= 0) || !std::isfinite(track.duration)) track.duration = 0;
        if (!(track.delay >= 0) || !std::isfinite(track.delay)) track.delay = 0;
        // An unknown ease only warns; the track is still added.
        if (t.contains("ease") && t["ease"].is_string() && !ParseEase(t["ease"].get<std::string>(), track.ease)) {
          Log()->warn("template '{}' clip {}: unknown ease {}", f.TemplateName(), name, t["ease"].get<std::string>());
        }
        clip.tracks.push_back(track);
      }
    } else {
      // A clip that is not an array counts as one unreadable track.
      ++bad;
    }
    if (bad > 0) {
      Log()->error("template '{}' node '{}': clip {} has {} unreadable tracks (skipped)", f.TemplateName(),
                   f.NodePath(), name, bad);
    }
    // Stored even when all its tracks were skipped, so its trigger is still known and the empty
    // clip still completes. An existing clip of the same name is replaced.
    clips_[name] = std::move(clip);
  }
}

}  // namespace eng
