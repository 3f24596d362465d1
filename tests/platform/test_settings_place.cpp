// Where the settings file is looked for (the XDG rule) and where its state
// file goes.
#include <gtest/gtest.h>

#include <string>

#include "platform/settings_place.h"

namespace {

// The two values are handed in as text, null meaning that the variable is not set, so the test
// does not depend on the environment it runs in. An empty or relative ConfigHome counts as unset
// and Home is used, with .config added.
TEST(SettingsPlaceTest, TheFolderFollowsTheXdgRule) {
  const struct {
    const char* ConfigHome;
    const char* Home;
    // Empty where neither value is an absolute path: there is then no folder to name.
    const char* Folder;
  } cases[] = {
      {nullptr, "/home/ann", "/home/ann/.config/blockwell"},
      {"", "/home/ann", "/home/ann/.config/blockwell"},
      {"/home/ann/cfg", "/home/ann", "/home/ann/cfg/blockwell"},
      {"/home/ann/cfg//", "/home/ann", "/home/ann/cfg/blockwell"},
      {"cfg", "/home/ann", "/home/ann/.config/blockwell"},  // relative: ignored, as the rule says
      {"./cfg", "/home/ann/", "/home/ann/.config/blockwell"},
      {"/", "/home/ann", "/blockwell"},
      {nullptr, "/", "/.config/blockwell"},
      {"/x", nullptr, "/x/blockwell"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "also/relative", ""},
  };
  // Slashes at the end of either value must not be doubled in the result, and "/" alone gives
  // "/blockwell".
  for (const auto& c : cases)
    EXPECT_EQ(XdgSettingsFolder(c.ConfigHome, c.Home), c.Folder)
        << (c.ConfigHome ? c.ConfigHome : "(unset)") << " " << (c.Home ? c.Home : "(unset)");
}

// The folder is kept as written, with either kind of slash, and just the ending changes.
TEST(SettingsPlaceTest, TheStateFileIsNamedAfterTheSettingsFile) {
  EXPECT_EQ(StateFileFor("/home/ann/.config/blockwell/blockwell.ini"), "/home/ann/.config/blockwell/blockwell.state");
  EXPECT_EQ(StateFileFor("run/blockwell.ini"), "run/blockwell.state");
  EXPECT_EQ(StateFileFor("C:\\Users\\ann\\AppData\\Roaming\\blockwell\\blockwell.ini"),
            "C:\\Users\\ann\\AppData\\Roaming\\blockwell\\blockwell.state");
  EXPECT_EQ(StateFileFor("two-players.ini"), "two-players.state");
  // Without .ini at the end there is nothing to replace, so .state is added.
  EXPECT_EQ(StateFileFor("settings"), "settings.state");
  // Here .ini is the whole name and not an ending, so it is kept and .state follows it.
  EXPECT_EQ(StateFileFor(".ini"), ".ini.state");
}

}  // namespace
