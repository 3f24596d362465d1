// The state file the game keeps for the next run: what it writes reads back
// the same, and a file it did not write (damaged, edited, cut short) gives
// nothing at all, so the game starts from its first values.
#include <gtest/gtest.h>

#include <string>

#include "platform/remembered_state.h"

namespace {

TEST(RememberedStateTest, WhatIsWrittenReadsBackTheSame) {
  RememberedState full;
  full.HasFullScreen = true;
  full.FullScreen = true;
  full.HasWindowSize = true;
  full.WindowWidth = 1280;
  full.WindowHeight = 800;
  full.HasMenu = true;
  full.BlockStyle = 21;
  full.BackgroundStyle = 0;
  full.StartLevel = 14;
  RememberedState menuOnly;
  menuOnly.HasMenu = true;
  menuOnly.BlockStyle = 3;
  menuOnly.BackgroundStyle = 30;
  menuOnly.StartLevel = 7;
  RememberedState warned = full;
  warned.NoSoundWarned = true;
  for (const RememberedState& state : {full, menuOnly, warned, RememberedState{}}) {
    RememberedState read;
    std::string why;
    ASSERT_TRUE(ReadRememberedState(RememberedStateText(state), read, why)) << why;
    EXPECT_EQ(read.HasFullScreen, state.HasFullScreen);
    EXPECT_EQ(read.FullScreen, state.FullScreen);
    EXPECT_EQ(read.HasWindowSize, state.HasWindowSize);
    EXPECT_EQ(read.WindowWidth, state.WindowWidth);
    EXPECT_EQ(read.WindowHeight, state.WindowHeight);
    EXPECT_EQ(read.HasMenu, state.HasMenu);
    EXPECT_EQ(read.BlockStyle, state.BlockStyle);
    EXPECT_EQ(read.BackgroundStyle, state.BackgroundStyle);
    EXPECT_EQ(read.StartLevel, state.StartLevel);
    EXPECT_EQ(read.NoSoundWarned, state.NoSoundWarned);
  }
  // A warning never seen writes no line at all.
  EXPECT_EQ(RememberedStateText(full).find("no_sound"), std::string::npos);
}

TEST(RememberedStateTest, AFileTheGameDidNotWriteGivesNothing) {
  const std::string menu = "block_style = 5\nbackground_style = 7\nstart_level = 3\n";
  const struct {
    const char* What;
    std::string Text;
    const char* Why;
  } cases[] = {
      {"an unknown line", "fullscreen = yes\ncolour = red\n", "line 2"},
      {"a line without =", "fullscreen\n", "line 1"},
      {"full screen neither yes nor no", "fullscreen = maybe\n", "line 1"},
      {"a window size without its x", "window = 960\n", "line 1"},
      {"a window of no size", "window = 0x720\n", "line 1"},
      {"a number that is none", "block_style = five\nbackground_style = 7\nstart_level = 3\n", "line 1"},
      {"a number too large", "block_style = 99999999\nbackground_style = 7\nstart_level = 3\n", "line 1"},
      {"a line twice", menu + "start_level = 4\n", "line 4"},
      {"the menu's choices cut short", "block_style = 5\nbackground_style = 7\n", "not all there"},
      {"the no-sound warning other than seen", "no_sound_warned = no\n", "line 1"},
      {"the no-sound warning twice", "no_sound_warned = yes\nno_sound_warned = yes\n", "line 2"},
      {"garbage", std::string("\x7f" "ELF\x02\x01\x01", 7) + "\n", "line 1"},
  };
  for (const auto& c : cases) {
    RememberedState state;
    state.HasMenu = true;  // whatever it held before is gone
    std::string why;
    EXPECT_FALSE(ReadRememberedState(c.Text, state, why)) << c.What;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.What << ": " << why;
    EXPECT_FALSE(state.HasMenu || state.HasFullScreen || state.HasWindowSize || state.NoSoundWarned) << c.What;
  }
}

// What the menu's numbers mean is the game's: the file keeps any the game
// hands over, and the game decides which it takes back.
TEST(RememberedStateTest, TheMenusNumbersAreKeptAsGiven) {
  RememberedState state;
  std::string why;
  ASSERT_TRUE(ReadRememberedState("block_style = -1\nbackground_style = 40\nstart_level = 15\n", state, why)) << why;
  EXPECT_EQ(state.BlockStyle, -1);
  EXPECT_EQ(state.BackgroundStyle, 40);
  EXPECT_EQ(state.StartLevel, 15);
}

}  // namespace
