// The player's settings on the desktop: blockwell.ini where the system
// keeps a player's settings (or the file --settings names), made with
// every setting at its default where there is none, and the state the last
// run left beside it. Read once, before the platform starts.
#pragma once

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/remembered_state.h"
#include "platform/settings_file.h"

// Reads the settings file and the state file for the command line given,
// says on standard error (and in a message box, for a player without a
// terminal) each line it could not take, and gives the window the size it
// last had. Returns the settings the platform starts with
// (SettingsAtStart): an option given wins over the file, and the file's
// fullscreen over what Alt+Enter left. Watching or verifying replays reads
// both files and writes neither: no settings file is made and nothing is
// remembered for the next run.
Settings TakeSettings(const CommandLine& line);

// The two files on their own, for checks. The settings in file, with each
// line said that could not be taken; where there is no file one is made
// (unless make is false), every setting at its default (with its folder, in
// the system's own place). The state in file: nothing when it is missing,
// and nothing but a line on standard error when it is damaged.
Settings ReadSettingsFile(const std::string& file, bool usualPlace, std::vector<std::string>& said, bool make = true);
RememberedState ReadStateFile(const std::string& file);
