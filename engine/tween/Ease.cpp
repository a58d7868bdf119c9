/*
 * Maps a fraction of time to a fraction of change, either by a formula chosen by enum value or by
 * a curve through keyframes. EvaluateEase clamps its input and picks the formula; ParseEase and
 * EaseName translate through one table that must stand in enum order. EaseCurve keeps its keys
 * sorted by time, since both AddKey and Evaluate find their place by binary search.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of equal steepness. Since 7.5625 is 2.75 squared, the first reaches 1 at t =
// 1/2.75, and the later ones dip to 0.75, 0.9375 and 0.984375 and meet at 1, so the pieces join
// without a jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a >= 1 and period p, in the classic form.
float InElastic(float t, float a, float p) {
  // The ends are returned outright because the formula leaves a small remainder at 0, where the
  // power is still 2^-10.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  a = std::max(a, 1.0f);
  // This phase shift makes the wave hit exactly 1 at the end, as a * sin(asin(1/a)) = 1. With a =
  // 1 it is a quarter period, 0.075 for p = 0.3. An amplitude below 1 would take asin out of its
  // domain, hence the max above.
  const float s = p / (2 * kPi) * std::asin(1 / a);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  a = std::max(a, 1.0f);
  const float s = p / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// The index of a name is the numeric value of its Ease, so a new ease goes into the same place
// here and in the enum.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// The input is clamped but the result is not: back and elastic eases leave 0..1 on the way.
float EvaluateEase(Ease ease, float t, const EaseParams& params) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = params.overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The halves of the in-out forms meet at 0.5: here 2 * 0.25 on the left and 1 - 1/2 on the
    // right.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // The power alone would give about 0.001 at 0, so the start is pinned; OutExpo pins its end
    // likewise.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // The subtracted square pulls the value below 0 first: with the default overshoot, t = 0.5
    // gives about -0.088.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    }
    case Ease::InElastic: return InElastic(t, params.amplitude, params.period > 0 ? params.period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, params.amplitude, params.period > 0 ? params.period : 0.3f);
    case Ease::InOutElastic: {
      const float p = params.period > 0 ? params.period : 0.45f;
      return t < 0.5f ? InElastic(2 * t, params.amplitude, p) / 2 : OutElastic(2 * t - 1, params.amplitude, p) / 2 + 0.5f;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// The match is exact, case included, and out keeps its value when nothing matches.
bool ParseEase(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

// A value outside the enum, negative ones included after the cast, reads as "Linear".
std::string_view EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The stable sort keeps keys of equal time in the order given, and that order decides which one
// ends the left segment and which one begins the right.
EaseCurve::EaseCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

// upper_bound places the key after those of the same time, the same order the constructor keeps.
void EaseCurve::AddKey(const CurveKey& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float time, const CurveKey& k) { return time < k.time; });
  keys_.insert(at, key);
}

float EaseCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // With time strictly between the first and last keys, the key found is neither the first nor the
  // end, so the one before it exists.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float u = (time - a.time) / span;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // Hermite weights: at u = 0.5 the values weigh 0.5 each and the tangents 0.125 and -0.125.
  // Tangents are slopes per unit of time, so they are scaled by span below.
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  // Infinite tangents mark a step in the curve.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// An empty curve acts as a linear ease here, whereas Evaluate returns 0 for it.
float EaseCurve::EvaluateFraction(float t) const {
  if (keys_.empty()) return t;
  return Evaluate(std::clamp(t, 0.0f, 1.0f) * keys_.back().time);
}

// One shared curve, built on first use. Slopes of 1 at both keys make the cubic a straight line.
std::shared_ptr<const EaseCurve> EaseCurve::Linear01() {
  static const auto curve = std::make_shared<const EaseCurve>(std::vector<CurveKey>{{0, 0, 1, 1}, {1, 1, 1, 1}});
  return curve;
}

}  // namespace eng
