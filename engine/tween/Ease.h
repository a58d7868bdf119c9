#pragma once
// Easing curves: map the fraction of a tween's time (0..1) to the fraction of its
// change. The standard set by name, or a curve drawn from keyframes.
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Overshoot of the back eases and the swing of the elastic ones.
struct EaseParams {
  float overshoot = 1.70158f;  // back
  float amplitude = 1.0f;      // elastic, at least 1
  float period = 0.0f;         // elastic; 0 picks 0.3 (0.45 for in-out)
};

float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

// "OutQuad" and so on; false when the name is none of the set.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

// One key of a drawn curve: slopes are value per unit of time on either side.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A curve through keys, cubic Hermite between neighbours and flat beyond the
// ends. As an ease it is read over 0..(time of the last key).
class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<CurveKey> keys);

  // Keys are kept sorted by time.
  void AddKey(const CurveKey& key);
  const std::vector<CurveKey>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  float Evaluate(float time) const;
  // The curve read at fraction t of its length.
  float EvaluateFraction(float t) const;

  static std::shared_ptr<const EaseCurve> Linear01();

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng
