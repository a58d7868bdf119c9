/*
 * Packs typed values and transform properties into the one shape the engine runs: a vec4 getter, a
 * vec4 setter and a count of components in use. The factories put their value in the leading
 * components, zero the rest and hand it through Make to TweenEngine::Create, so the count has to
 * match what was packed. Transform shortcuts pass through OnTransform as well, since their lambdas
 * hold a bare Transform pointer and need the link to the scene object. Plain value tweens get
 * neither target nor link here, so their caller has to keep the handle to stop them.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace eng {
namespace {

Tween Make(TweenEngine::Getter get, TweenEngine::Setter set, const glm::vec4& end, float duration, int dims) {
  return TweenEngine::Get().Create(std::move(get), std::move(set), end, duration, dims);
}

// The target is the key that KillTarget and its siblings look up, so passing the transform's
// address there reaches these tweens. The link ties the tween to the owning object, because the
// raw pointer in the getter and setter does not keep the transform alive.
Tween OnTransform(Transform& t, Tween tween) {
  tween.SetTarget(&t).SetLink(&t.Object());
  return tween;
}

// One axis of a position, the other two kept as they are at each step.
Tween MoveAxis(Transform& t, int axis, bool local, float end, float duration) {
  Transform* tp = &t;
  auto get = [tp, axis, local] {
    const glm::vec3 p = local ? tp->LocalPosition() : tp->Position();
    return glm::vec4(p[axis], 0, 0, 0);
  };
  // The position is read afresh on each step, so tweens on different axes can run together.
  // Writing x = 3 over (1, 5, 2) gives (3, 5, 2), whatever another tween has just done to y or z.
  auto set = [tp, axis, local](const glm::vec4& v) {
    glm::vec3 p = local ? tp->LocalPosition() : tp->Position();
    p[axis] = v.x;
    local ? tp->SetLocalPosition(p) : tp->SetPosition(p);
  };
  return OnTransform(t, Make(get, set, glm::vec4(end, 0, 0, 0), duration, 1));
}

// The two add modes tween an extra rotation laid over a stored base; the other modes tween the
// Euler angles themselves towards endAngles.
Tween RotateImpl(Transform& t, bool local, const glm::vec3& endAngles, float duration, RotateMode mode) {
  Transform* tp = &t;
  const glm::vec4 end(endAngles, 0);
  if (mode == RotateMode::LocalAxisAdd || mode == RotateMode::WorldAxisAdd) {
    // The tween runs an added angle from zero; the rotation it adds to is read at start.
    auto base = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    const bool aboutOwnAxes = mode == RotateMode::LocalAxisAdd;
    // Reading the start also stores the current rotation in base, which both lambdas share through
    // the pointer even when they are copied. The getter has to run before the setter, or the
    // angles would be added to the identity.
    auto get = [tp, local, base] {
      *base = local ? tp->LocalRotation() : tp->Rotation();
      return glm::vec4(0.0f);
    };
    auto set = [tp, local, base, aboutOwnAxes](const glm::vec4& v) {
      const glm::quat add = Transform::EulerToQuat(glm::vec3(v));
      // The right-hand factor turns first. With base * add the extra turn happens in the object's
      // own frame, with add * base about the axes of the space the rotation was read in.
      const glm::quat q = aboutOwnAxes ? *base * add : add * *base;
      local ? tp->SetLocalRotation(q) : tp->SetRotation(q);
    };
    return OnTransform(t, Make(get, set, end, duration, 3));
  }
  auto get = [tp, local] { return glm::vec4(local ? tp->LocalEulerAngles() : tp->EulerAngles(), 0); };
  auto set = [tp, local](const glm::vec4& v) {
    local ? tp->SetLocalEulerAngles(glm::vec3(v)) : tp->SetEulerAngles(glm::vec3(v));
  };
  Tween tween = OnTransform(t, Make(get, set, end, duration, 3));
  // From 350 to 10 degrees the marked tween turns 20 forward instead of 340 back. FullTurn stays
  // unmarked and runs through the plain difference.
  if (mode == RotateMode::Shortest) TweenEngine::MarkShortestAngles(tween);
  return tween;
}

}  // namespace

// Empty functions are checked inside the lambdas, because calling an empty std::function throws
// and the wrapper itself is never empty. A missing getter reads as zero and a missing setter drops
// the value; the other overloads do the same.
Tween Tweens::To(Getter<float> get, Setter<float> set, float end, float duration) {
  return Make([get = std::move(get)] { return glm::vec4(get ? get() : 0.0f, 0, 0, 0); },
              [set = std::move(set)](const glm::vec4& v) {
                if (set) set(v.x);
              },
              glm::vec4(end, 0, 0, 0), duration, 1);
}

Tween Tweens::To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration) {
  return Make([get = std::move(get)] { return glm::vec4(get ? get() : glm::vec2(0.0f), 0, 0); },
              [set = std::move(set)](const glm::vec4& v) {
                if (set) set(glm::vec2(v));
              },
              glm::vec4(end, 0, 0), duration, 2);
}

Tween Tweens::To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration) {
  return Make([get = std::move(get)] { return glm::vec4(get ? get() : glm::vec3(0.0f), 0); },
              [set = std::move(set)](const glm::vec4& v) {
                if (set) set(glm::vec3(v));
              },
              glm::vec4(end, 0), duration, 3);
}

Tween Tweens::To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
  return Make([get = std::move(get)] { return get ? get() : glm::vec4(0.0f); },
              [set = std::move(set)](const glm::vec4& v) {
                if (set) set(v);
              },
              end, duration, 4);
}

// The tween runs on floats, so whole numbers beyond 16777216 may not be held exactly. The setter
// can get the same number on several steps in a row.
Tween Tweens::ToInt(Getter<int> get, Setter<int> set, int end, float duration) {
  return Make([get = std::move(get)] { return glm::vec4(static_cast<float>(get ? get() : 0), 0, 0, 0); },
              [set = std::move(set)](const glm::vec4& v) {
                // Rounding goes to the nearest, halves away from zero: 2.5 gives 3 and -2.5 gives
                // -3. A bare cast would cut 2.9999 down to 2.
                if (set) set(static_cast<int>(std::lround(v.x)));
              },
              glm::vec4(static_cast<float>(end), 0, 0, 0), duration, 1);
}

Tween Tweens::Color(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
  return To(std::move(get), std::move(set), end, duration);
}

Tween Tweens::Fade(Getter<float> get, Setter<float> set, float endAlpha, float duration) {
  return To(std::move(get), std::move(set), endAlpha, duration);
}

Tween Tweens::AnchorMove(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration) {
  return To(std::move(get), std::move(set), end, duration);
}

// The getter returns the fixed start, so no outside value is read.
Tween Tweens::Value(float from, float to, float duration, Setter<float> onValue) {
  return To([from] { return from; }, std::move(onValue), to, duration);
}

// With no getter or setter, only the duration and the completion callback matter.
Tween Tweens::Delay(float seconds, std::function<void()> callback, bool unscaled) {
  Tween tween = Make(nullptr, nullptr, glm::vec4(0.0f), seconds, 1);
  tween.SetEase(Ease::Linear).SetUnscaled(unscaled).OnComplete(std::move(callback));
  return tween;
}

// All three axes are written on each step, so a MoveX on the same transform at the same time would
// compete with this one for x.
Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
  Transform* tp = &t;
  return OnTransform(t, Make([tp] { return glm::vec4(tp->Position(), 0); },
                             [tp](const glm::vec4& v) { tp->SetPosition(glm::vec3(v)); }, glm::vec4(end, 0), duration,
                             3));
}

Tween Tweens::MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, false, end, duration); }
Tween Tweens::MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, false, end, duration); }
Tween Tweens::MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, false, end, duration); }

Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
  Transform* tp = &t;
  return OnTransform(t, Make([tp] { return glm::vec4(tp->LocalPosition(), 0); },
                             [tp](const glm::vec4& v) { tp->SetLocalPosition(glm::vec3(v)); }, glm::vec4(end, 0),
                             duration, 3));
}

Tween Tweens::LocalMoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, true, end, duration); }
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, true, end, duration); }
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, true, end, duration); }

Tween Tweens::Rotate(Transform& t, const glm::vec3& endAngles, float duration, RotateMode mode) {
  return RotateImpl(t, false, endAngles, duration, mode);
}

Tween Tweens::LocalRotate(Transform& t, const glm::vec3& endAngles, float duration, RotateMode mode) {
  return RotateImpl(t, true, endAngles, duration, mode);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
  Transform* tp = &t;
  return OnTransform(t, Make([tp] { return glm::vec4(tp->LocalScale(), 0); },
                             [tp](const glm::vec4& v) { tp->SetLocalScale(glm::vec3(v)); }, glm::vec4(end, 0),
                             duration, 3));
}

// Each axis starts from its own scale and they meet at the end: (1, 2, 4) going to 2 is (1.5, 2,
// 3) at the halfway value.
Tween Tweens::Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, glm::vec3(uniformEnd), duration); }

Sequence Tweens::NewSequence() { return TweenEngine::Get().CreateSequence(); }

}  // namespace eng
