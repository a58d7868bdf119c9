// Pointer events become per-frame touches.
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace {

using eng::Input;
using eng::TouchPhase;

// Checks how Input turns pointer events into touches that hold still for a frame: their phase,
// movement, tap count and order. Tests queue events with the fixture's helpers, run a frame, and
// look the touch up again by finger id instead of keeping the pointer from an earlier frame.
class InputTouchTest : public input_test::InputTest {};

TEST_F(InputTouchTest, ATouchBeginsMovesRestsAndEnds) {
  Down(1, {100, 200});
  Frames(1);
  ASSERT_EQ(Input::Get().TouchCount(), 1);
  const eng::Touch* t = Input::Get().FindTouch(1);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_EQ(t->deltaPosition, glm::vec2(0.0f));
  EXPECT_TRUE(Input::Get().AnyDown());
  Move(1, {105, 200});
  Move(1, {110, 230});  // two moves in a frame add up
  Frames(1);
  t = Input::Get().FindTouch(1);
  EXPECT_EQ(t->phase, TouchPhase::Moved);
  // From (100, 200) to (110, 230) over both moves; a delta of the last move alone would be (5,
  // 30).
  EXPECT_EQ(t->deltaPosition, glm::vec2(10, 30));
  EXPECT_EQ(t->startPosition, glm::vec2(100, 200));
  Move(1, {110, 230});  // a move to where it already is
  Frames(1);
  EXPECT_EQ(Input::Get().FindTouch(1)->phase, TouchPhase::Stationary);
  Up(1, {112, 230});
  Frames(1);
  t = Input::Get().FindTouch(1);
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  // The lift's own position counts as movement: 112 - 110 = 2. An ended touch stays listed for
  // this one frame, though AnyDown is already false, and is gone in the next.
  EXPECT_EQ(t->deltaPosition, glm::vec2(2, 0));
  EXPECT_FALSE(Input::Get().AnyDown());
  Frames(1);
  EXPECT_EQ(Input::Get().TouchCount(), 0);
}

TEST_F(InputTouchTest, APressAndReleaseInOneFrameIsStillATap) {
  Down(1, {50, 50});
  Up(1, {50, 50});
  Down(1, {50, 52});  // and a second tap right away
  Up(1, {50, 52});
  std::vector<TouchPhase> phases;
  std::vector<int> taps;
  // The four queued events come out one per frame, since a touch shows one phase at a time; the
  // fifth frame finds no touch. Both frames of a tap carry its count, hence 1, 1, 2, 2.
  for (int f = 0; f < 5; ++f) {
    Frames(1);
    if (const eng::Touch* t = Input::Get().FindTouch(1)) {
      phases.push_back(t->phase);
      taps.push_back(t->tapCount);
    }
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(InputTouchTest, TapCountNeedsTheSamePlaceAndLittleTime) {
  // Waits, taps at the place and returns the count seen while the finger is down. The calls below
  // build on each other, as each is compared with the tap before it.
  auto tapAt = [&](glm::vec2 at, int waitFrames) {
    Frames(waitFrames);
    Down(1, at);
    Frames(1);
    const int count = Input::Get().FindTouch(1)->tapCount;
    Up(1, at);
    Frames(1);
    return count;
  };
  EXPECT_EQ(tapAt({10, 10}, 1), 1);
  EXPECT_EQ(tapAt({12, 10}, 1), 2);
  EXPECT_EQ(tapAt({300, 10}, 1), 1);   // too far
  EXPECT_EQ(tapAt({300, 10}, 30), 1);  // too late
}

TEST_F(InputTouchTest, EachFingerCountsItsOwnTaps) {
  // Three fingers tapping together twelve times, each in its own place; the
  // window numbers fingers afresh each time all are lifted.
  const std::vector<glm::vec2> places = {{100, 100}, {300, 100}, {500, 100}};
  std::vector<int> counts;
  for (int round = 0; round < 12; ++round) {
    // Odd rounds land one pixel to the right, so taps need not hit the exact spot to add up. The
    // counts are cleared every round, leaving those of the twelfth.
    for (int f = 0; f < 3; ++f) Down(f + 1, places[f] + glm::vec2(round % 2, 0));
    Frames(1);
    counts.clear();
    for (const eng::Touch& t : Input::Get().Touches()) counts.push_back(t.tapCount);
    for (int f = 0; f < 3; ++f) Up(f + 1, places[f]);
    Frames(1);
  }
  EXPECT_EQ(counts, (std::vector<int>{12, 12, 12}));
  // A finger down near none of them starts again at one.
  Down(1, {900, 900});
  Frames(1);
  EXPECT_EQ(Input::Get().FindTouch(1)->tapCount, 1);
}

TEST_F(InputTouchTest, MouseActsAsFingerZeroWithTheLeftButtonOnly) {
  // A move with no press before it must not create a touch.
  Send(eng::PointerEvent::Phase::Move, 0, {5, 5}, true, 0);  // hovering
  Send(eng::PointerEvent::Phase::Down, 0, {5, 5}, true, 3);  // right button
  Frames(1);
  EXPECT_EQ(Input::Get().TouchCount(), 0);
  Send(eng::PointerEvent::Phase::Down, 0, {5, 5}, true, 1);
  Frames(1);
  ASSERT_NE(Input::Get().FindTouch(0), nullptr);
  EXPECT_TRUE(Input::Get().FindTouch(0)->fromMouse);
  Send(eng::PointerEvent::Phase::Move, 0, {25, 5}, true, 1);
  Frames(1);
  EXPECT_EQ(Input::Get().FindTouch(0)->deltaPosition, glm::vec2(20, 0));
  Send(eng::PointerEvent::Phase::Cancel, 0, {25, 5}, true, 1);
  Frames(1);
  EXPECT_EQ(Input::Get().FindTouch(0)->phase, TouchPhase::Canceled);
}

TEST_F(InputTouchTest, TwoFingersAreKeptApartAndInOrder) {
  Down(2, {500, 500});
  Down(1, {100, 100});
  Frames(1);
  ASSERT_EQ(Input::Get().TouchCount(), 2);
  // Ordered by finger id, not by arrival: finger 2 went down first.
  EXPECT_EQ(Input::Get().Touches()[0].fingerId, 1);
  Move(2, {520, 500});
  Up(1, {100, 100});
  Frames(1);
  EXPECT_EQ(Input::Get().FindTouch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Get().FindTouch(2)->phase, TouchPhase::Moved);
  Frames(1);
  EXPECT_EQ(Input::Get().TouchCount(), 1);
  EXPECT_EQ(Input::Get().FindTouch(2)->phase, TouchPhase::Stationary);
}

}  // namespace
