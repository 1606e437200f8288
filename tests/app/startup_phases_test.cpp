// The start-up line: phases in order, told once, when the first frame of the title menu is drawn.

#include "app/startup_phases.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

TEST(StartupPhases, TellsEachPhaseOnceTheTitleMenuHasItsFirstFrame) {
  testing_support::TestWorld world;
  app::StartupPhases startup;
  startup.Mark("window");
  startup.Mark("renderer");
  // The frame's scene, SampleScene, is not the awaited Menu, so the start-up goes on and nothing
  // is logged.
  EXPECT_FALSE(startup.AfterFrame("SampleScene", "Menu", 1));
  EXPECT_FALSE(startup.done());
  // A negative total marks a start-up that has not finished.
  EXPECT_LT(startup.totalMs(), 0.0);
  EXPECT_FALSE(world.HasLog("Start-up:"));

  EXPECT_TRUE(startup.AfterFrame("Menu", "Menu", 2));
  EXPECT_GE(startup.totalMs(), 0.0);
  const std::string line = startup.Describe();
  const size_t window = line.find("window "), renderer = line.find("renderer "),
               frames = line.find("frames to the title menu ");
  ASSERT_NE(window, std::string::npos);
  ASSERT_NE(frames, std::string::npos);
  EXPECT_TRUE(window < renderer && renderer < frames) << line;
  EXPECT_NE(line.find("first title-menu frame (frame 2) after "), std::string::npos) << line;
  // The logged line is the same text Describe returns, at debug level.
  EXPECT_TRUE(world.HasLog(line, engine::LogLevel::Debug));

  // Later frames and marks change nothing.
  startup.Mark("late");
  // Once finished, AfterFrame keeps returning true, so its result does not mean that the line was
  // logged just now.
  EXPECT_TRUE(startup.AfterFrame("Menu", "Menu", 3));
  EXPECT_EQ(startup.Describe(), line);
  int told = 0;
  // Each match adds one, so a second telling would make the count 2.
  for (const engine::LogLine& l : world.logs()) told += l.text.find("Start-up:") != std::string::npos;
  EXPECT_EQ(told, 1);
}

}  // namespace
