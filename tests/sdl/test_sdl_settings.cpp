// The settings file and the state file on the disk, as the desktop reads
// them: what is said of a file that cannot be read, the file made where
// there is none, and the player's own text never written over.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_settings.h"
#include "platform/settings_file.h"

namespace {

class SettingsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/blockwell-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    Dir = folder;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!Dir.empty()) std::filesystem::remove_all(Dir, ignored);
  }

  std::string Put(const std::string& name, const std::string& text) const {
    const std::string path = Dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string Dir;
};

bool Default(const Settings& s) {
  return !s.FullScreenGiven && s.PauseWhenInactive && s.Replays && s.SoundDevice.empty() && s.MusicVolume == 100 &&
         s.Picture == PictureKind::Smooth && BoundKey(s.Bound, KeyPlaceByName("A")) == Action::None;
}

TEST_F(SettingsOnDisk, EachKindOfFileGivesItsSettingsAndWhatIsSaid) {
  const std::string good = Put("good.ini", "# mine\nmusic_volume = 40\nkey.left = A\n");
  const std::string bad = Put("bad.ini", "picture = pixels\nfulscreen = yes\nmusic_volume = 400\n");
  const std::string empty = Put("empty.ini", "");
  const std::string large = Put("large.ini", "# " + std::string(70000, 'x') + "\n");
  const std::string folder = Dir + "/folder.ini";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string fifo = Dir + "/fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

  std::vector<std::string> said;
  Settings s = ReadSettingsFile(good, false, said);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(s.MusicVolume, 40);
  EXPECT_EQ(BoundKey(s.Bound, KeyPlaceByName("A")), Action::Left);

  s = ReadSettingsFile(bad, false, said);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "blockwell: " + bad + ":2: no setting is named 'fulscreen'; left out");
  EXPECT_EQ(said[1].rfind("blockwell: " + bad + ":3: music_volume takes a number from 0 to 100, not '400'", 0), 0u)
      << said[1];
  EXPECT_EQ(s.Picture, PictureKind::Pixels);
  EXPECT_EQ(s.MusicVolume, 100);

  const struct {
    const char* What;
    std::string File;
    const char* Said;  // "" for nothing
  } whole[] = {
      {"an empty file", empty, ""},
      {"a file too large to be settings", large, "it is larger than 64 KiB, so no settings file"},
      {"a folder", folder, "it is a folder or a device, not a file"},
      {"a FIFO, never waited on", fifo, "it is a folder or a device, not a file"},
  };
  for (const auto& c : whole) {
    said.clear();
    EXPECT_TRUE(Default(ReadSettingsFile(c.File, false, said))) << c.What;
    if (!*c.Said) {
      EXPECT_TRUE(said.empty()) << c.What << ": " << said[0];
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.What;
    EXPECT_EQ(said[0], "blockwell: cannot read the settings in " + c.File + ": " + c.Said +
                           "; every setting keeps its default")
        << c.What;
  }
  // Reading never writes: the player's text, faults and all, stays as it is.
  EXPECT_EQ(Contents(bad), "picture = pixels\nfulscreen = yes\nmusic_volume = 400\n");
}

// Where there is none, the file is made with every setting at its default,
// in a folder for the player alone; once there, it is the player's and is
// never written again.
TEST_F(SettingsOnDisk, AMissingFileIsMadeOnceWithEverySettingAtItsDefault) {
  const std::string file = Dir + "/config/blockwell/blockwell.ini";
  std::vector<std::string> said;
  EXPECT_TRUE(Default(ReadSettingsFile(file, true, said)));
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(Contents(file), DefaultSettingsText());
  struct stat about;
  ASSERT_EQ(stat((Dir + "/config/blockwell").c_str(), &about), 0);
  EXPECT_EQ(about.st_mode & 0777, 0700u);

  std::ofstream(file, std::ios::binary) << "picture = pixels\n";
  EXPECT_EQ(ReadSettingsFile(file, true, said).Picture, PictureKind::Pixels);
  EXPECT_EQ(Contents(file), "picture = pixels\n");

  // A file named on the command line is made too, but no folder for it.
  const std::string named = Dir + "/named.ini";
  ReadSettingsFile(named, false, said);
  EXPECT_EQ(Contents(named), DefaultSettingsText());
  ReadSettingsFile(Dir + "/no/such/folder.ini", false, said);
  EXPECT_NE(access((Dir + "/no").c_str(), F_OK), 0);
  EXPECT_TRUE(said.empty());

  // Asked to make nothing (replays watched or verified): neither file nor folder.
  const std::string unmade = Dir + "/unmade/blockwell/blockwell.ini";
  EXPECT_TRUE(Default(ReadSettingsFile(unmade, true, said, false)));
  ReadSettingsFile(Dir + "/unnamed.ini", false, said, false);
  EXPECT_NE(access((Dir + "/unmade").c_str(), F_OK), 0);
  EXPECT_NE(access((Dir + "/unnamed.ini").c_str(), F_OK), 0);
  EXPECT_TRUE(said.empty());
}

TEST_F(SettingsOnDisk, ADamagedStateFileGivesNothing) {
  const std::string good = Put("good.state", "fullscreen = yes\nblock_style = 4\nbackground_style = 5\nstart_level = 6\n");
  const RememberedState state = ReadStateFile(good);
  EXPECT_TRUE(state.HasFullScreen && state.FullScreen && state.HasMenu);
  EXPECT_EQ(state.StartLevel, 6);
  for (const std::string& file : {Put("cut.state", "fullscreen = yes\nblock_st"), Dir + "/missing.state", Dir})
    EXPECT_FALSE(ReadStateFile(file).HasFullScreen) << file;
}

}  // namespace
