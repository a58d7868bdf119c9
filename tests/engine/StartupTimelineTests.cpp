/*
 * Marks a few startup phases, one of them twice, and checks the order, times and text the timeline
 * gives back. The first shown frame becomes a phase of its own among the others. The timeline is
 * shared by the process, so the test empties it at both ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/StartupTimeline.h"

namespace eng {
namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, ms] : StartupTimeline::Phases()) names.push_back(name);
  return names;
}

// Phases keep the order they ended in and the time they first ended at; the
// first frame is marked once, however often frames are shown.
TEST(StartupTimelineTest, KeepsEachPhasesFirstEndInOrder) {
  StartupTimeline::ResetForTests();
  StartupTimeline::Mark("window");
  StartupTimeline::Mark("GL context");
  // Taken before the second mark of the same name, so a time that moved would show.
  const double window = StartupTimeline::Phases().front().second;
  StartupTimeline::Mark("window");
  EXPECT_FALSE(StartupTimeline::FirstFrameShown());
  StartupTimeline::FrameShown();
  StartupTimeline::FrameShown();
  StartupTimeline::Mark("audio");
  EXPECT_TRUE(StartupTimeline::FirstFrameShown());
  EXPECT_EQ(Names(), (std::vector<std::string>{"window", "GL context", StartupTimeline::kFirstFrame, "audio"}));
  const auto phases = StartupTimeline::Phases();
  EXPECT_EQ(phases[0].second, window);
  // Equal times pass, as two marks may read the same clock value.
  for (size_t i = 1; i < phases.size(); ++i) EXPECT_LE(phases[i - 1].second, phases[i].second) << phases[i].first;
  const std::string described = StartupTimeline::Describe();
  // Searching backwards from position 0 can match at the very start alone.
  EXPECT_EQ(described.rfind("window ", 0), 0u) << described;
  EXPECT_NE(described.find(", GL context "), std::string::npos) << described;
  EXPECT_NE(described.find(" ms, first frame "), std::string::npos) << described;
  StartupTimeline::ResetForTests();
  EXPECT_TRUE(StartupTimeline::Phases().empty());
  EXPECT_FALSE(StartupTimeline::FirstFrameShown());
}

}  // namespace
}  // namespace eng
