#include <memory>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/services/Vibration.h"
#include "engine/services/VibrationFake.h"
#include "engine/services/VibrationStandIn.h"

namespace eng {
namespace {

TEST(VibrationTest, StandInPacesShortBuzzesAndHonoursTheSwitch) {
  Clock::Get().UseFakeClock(true);
  Clock::Get().Reset();
  VibrationStandIn motor;
  for (int i = 0; i < 50; ++i) motor.VibrateShort();  // fifty beads in one frame
  EXPECT_EQ(motor.Requested(), 50);
  EXPECT_EQ(motor.Performed(), 1);
  Clock::Get().Advance(motor.ShortInterval());
  motor.VibrateShort();
  motor.VibrateStrong();  // strong ones are not paced
  motor.VibrateStrong();
  EXPECT_EQ(motor.Performed(), 4);
  EXPECT_EQ(motor.LastKind(), "strong");
  motor.VibratePattern(VibrationPattern::Nope);
  motor.Vibrate(30);
  motor.Vibrate(0);  // nothing to do
  EXPECT_EQ(motor.LastKind(), "30 ms");
  EXPECT_EQ(motor.Performed(), 6);

  motor.SetEnabled(false);
  Clock::Get().Advance(1);
  motor.VibrateShort();
  motor.VibrateStrong();
  EXPECT_EQ(motor.Performed(), 6);
  // 50 + 3 + 2 + 2: calls made while switched off still count as requested, but Vibrate(0) does
  // not count at all.
  EXPECT_EQ(motor.Requested(), 57);
  Clock::Get().UseFakeClock(false);
}

TEST(VibrationTest, FakeReplacesTheServiceAndRecordsInOrder) {
  auto fake = std::make_shared<VibrationFake>();
  Vibration::SetService(fake);
  Vibration::Service().VibrateShort();
  Vibration::Service().VibrateShort();
  Vibration::Service().VibrateStrong();
  Vibration::Service().VibratePattern(VibrationPattern::Peek);
  Vibration::Service().Vibrate(15);
  EXPECT_EQ(fake->Calls(), (std::vector<std::string>{"short", "short", "strong", "peek", "ms:15"}));
  EXPECT_EQ(fake->Count("short"), 2);
  Vibration::Service().SetEnabled(false);
  EXPECT_FALSE(fake->IsEnabled());

  Vibration::SetService(nullptr);  // back to the stand-in
  EXPECT_NE(dynamic_cast<VibrationStandIn*>(&Vibration::Service()), nullptr);
  EXPECT_TRUE(Vibration::Service().IsEnabled());
}

}  // namespace
}  // namespace eng
