/*
 * Builds a small scene whose widgets all drive one component on the kit's root. The slider writes
 * the duration into that component and the vibrate button reads it later, so the two share no
 * other state. The callbacks hold a Ref instead of a pointer, look the component up on each call
 * and do nothing when it gives null.
 */
#include "app/dev/scenes/VibrateTest.h"

#include <cmath>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/services/Vibration.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"

void VibrateTest::OnSlider(float value) {
  // lround rounds to the nearest whole number, halves away from zero: 249.5 becomes 250.
  milliseconds = static_cast<int>(std::lround(value));
  if (eng::UiText* t = label.Get()) t->SetText(std::to_string(milliseconds) + " ms");
}

void VibrateTest::OnVibrate() { eng::Vibration::Service().Vibrate(milliseconds); }
void VibrateTest::OnPop() { eng::Vibration::Service().VibratePattern(eng::VibrationPattern::Pop); }
void VibrateTest::OnNope() { eng::Vibration::Service().VibratePattern(eng::VibrationPattern::Nope); }
void VibrateTest::OnPeek() { eng::Vibration::Service().VibratePattern(eng::VibrationPattern::Peek); }

void VibrateTest::Open() {
  TestSceneKit kit("VibrateTest");
  auto* self = kit.Root()->AddComponent<VibrateTest>();
  eng::Ref<VibrateTest> ref(self);
  self->label = kit.Label("Milliseconds", std::to_string(kStartMilliseconds) + " ms");
  eng::Slider* slider = kit.Slider("Duration", 0, 1000, true);
  slider->SetValueWithoutNotify(kStartMilliseconds);
  slider->AddOnValueChanged([ref](float v) {
    if (VibrateTest* t = ref.Get()) t->OnSlider(v);
  });
  // kit is local to Open, so the stored callback captures just ref and handler.
  auto bind = [&kit, ref](const char* name, const char* text, void (VibrateTest::*handler)()) {
    kit.Button(name, text, [ref, handler] {
      if (VibrateTest* t = ref.Get()) (t->*handler)();
    });
  };
  bind("Vibrate", "vibrate", &VibrateTest::OnVibrate);
  bind("Pop", "pop", &VibrateTest::OnPop);
  bind("Nope", "nope", &VibrateTest::OnNope);
  bind("Peek", "peek", &VibrateTest::OnPeek);
}
