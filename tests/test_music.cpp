// The music: the kit over libxmp, its device prompt, StartMusic, and the
// composed endless.mod.
#include "support.h"

#include "music/music.h"
#include "musickit/musickit.h"
#include "platform/platform.h"

#include <xmp.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The module is made by the build, not by the tests. MusicTest changes the current directory
// before it asks for this path, so the macro has to hold an absolute one.
std::string ComposedModule() { return std::string(BLOCKWELL_BINARY_DIR) + "/endless.mod"; }

// A module of the Debian package bugsquish, or "" when it is not installed.
std::string ThirdPartyModule() {
  // dpkg -L prints one installed path per line and fails for a package that is not installed,
  // which becomes the empty name here.
  CommandResult listed = RunCommand("dpkg -L bugsquish");
  if (listed.Code != 0) return "";
  std::istringstream lines(listed.Output);
  std::string line;
  while (std::getline(lines, line)) {
    // The size test comes first because size() - 4 on a shorter line would wrap round and make
    // compare throw. The first readable match wins.
    if (line.size() > 4 && line.compare(line.size() - 4, 4, ".mod") == 0 && access(line.c_str(), R_OK) == 0)
      return line;
  }
  return "";
}

// Compares whole lines, so leading blanks count: the menu line for 255 has to be asked for with
// its two blanks in front.
bool HasLine(const std::string& text) {
  const std::vector<std::string>& lines = HeadlessTextLines();
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Pulls `seconds` of audio from the open output; returns the RMS level and
// leaves the last block in `block`.
double PullSeconds(double seconds, std::vector<int16_t>& block) {
  // Needs an open output, since rate and channels are read from it. It pulls whole blocks of 1000
  // frames and drops the remainder: 2 seconds at 10000 Hz are 20 blocks, in stereo 2000 samples
  // each, 40000 samples in the sum.
  const int channels = HeadlessAudioChannels();
  const int frames = 1000;
  block.assign(size_t(frames * channels), 0);
  double sum = 0;
  long count = 0;
  for (int i = 0; i < int(seconds * HeadlessAudioRate() / frames); ++i) {
    HeadlessPullAudio(block.data(), frames);
    for (int16_t v : block) sum += double(v) * v;
    count += long(block.size());
  }
  // Less than one block asked for means nothing was summed; that counts as silence instead of
  // dividing by zero.
  return count ? std::sqrt(sum / double(count)) : 0;
}

// The level of one block alone. PullSeconds averages over its whole stretch and would hide a sound
// that died near the end.
double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t v : samples) sum += double(v) * v;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// A fresh machine on the text screen, the kit stopped, and a scratch folder
// as the current directory (where the game looks for endless.mod).
class MusicTest : public ::testing::Test {
 protected:
  // The kit and the current directory belong to the whole process and outlast a test, so a kit
  // left playing is stopped and the old folder remembered before moving to the scratch one.
  void SetUp() override {
    HeadlessReset();
    MusicKitStop();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
  }
  // Runs before dir_ is destroyed, so the process has already left the scratch folder by then.
  void TearDown() override {
    MusicKitStop();
    EXPECT_EQ(chdir(home_.c_str()), 0);
  }
  void PutComposedModule() {
    // 1084 bytes are the header alone: 20 for the title, 31 sample entries of 30, 2 single bytes,
    // 128 orders and the 4-byte tag. A usable module must be longer.
    std::vector<uint8_t> bytes = ReadFileBytes(ComposedModule());
    ASSERT_GT(bytes.size(), 1084u) << "endless.mod was not composed: build the endless-mod target";
    WriteFileBytes(dir_.File("endless.mod"), bytes);
  }

  TempDir dir_;
  std::string home_;
};

// ---- The kit --------------------------------------------------------------------

TEST_F(MusicTest, KitPlaysTheComposedModuleAtTheGivenRateAndLoopsForEver) {
  int16_t result = -1;
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  ASSERT_EQ(result, MusicPlaying);
  ASSERT_TRUE(HeadlessAudioIsOpen());
  EXPECT_EQ(HeadlessAudioRate(), 10000);
  EXPECT_EQ(HeadlessAudioChannels(), 2);
  std::vector<int16_t> block;
  // Samples are 16-bit, so a level of 500 is about 1.5 % of full scale: clearly sound, with room
  // for quiet passages.
  EXPECT_GT(PullSeconds(2, block), 500.0);
  // Well past the end of the song (under two minutes) it is still playing.
  PullSeconds(150, block);
  // Looks only at the last block, a tenth of a second some 152 seconds in. The average of the
  // whole pull would stay high even if the music had stopped at the song's end.
  EXPECT_GT(Rms(block), 100.0);
}

TEST_F(MusicTest, KitPlaysAThirdPartyModule) {
  std::string module = ThirdPartyModule();
  if (module.empty()) GTEST_SKIP() << "bugsquish is not installed";
  int16_t result = -1;
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, module.c_str());
  ASSERT_EQ(result, MusicPlaying) << module;
  std::vector<int16_t> block;
  EXPECT_GT(PullSeconds(5, block), 100.0) << module;
}

TEST_F(MusicTest, SecondPlayIsRefusedAndTheFirstGoesOn) {
  int16_t result = -1;
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  ASSERT_EQ(result, MusicPlaying);
  // The same variable takes the second result, so the refusal is seen as a change from
  // MusicPlaying. The pull below then shows that the first play still feeds the output.
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  EXPECT_EQ(result, MusicAlreadyPlaying);
  EXPECT_TRUE(MusicKitIsPlaying());
  std::vector<int16_t> block;
  EXPECT_GT(PullSeconds(2, block), 500.0);
}

TEST_F(MusicTest, StopIsHarmlessAnyTimeAndLetsTheKitPlayAgain) {
  MusicKitStop();
  MusicKitStop();
  int16_t result = -1;
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  ASSERT_EQ(result, MusicPlaying);
  MusicKitStop();
  EXPECT_FALSE(MusicKitIsPlaying());
  EXPECT_FALSE(HeadlessAudioIsOpen());
  MusicKitStop();
  // Had the stops left the kit marked as busy, this play would be answered with
  // MusicAlreadyPlaying.
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  EXPECT_EQ(result, MusicPlaying);
  EXPECT_TRUE(HeadlessAudioIsOpen());
}

TEST_F(MusicTest, PcSpeakerGivesMonoInSixtyFourLevels) {
  int16_t result = -1;
  MusicKitPlay(result, MusicDeviceSpeaker, 10000, 0, 4, ComposedModule().c_str());
  ASSERT_EQ(result, MusicPlaying);
  ASSERT_EQ(HeadlessAudioChannels(), 1);
  std::set<int> levels;
  std::vector<int16_t> block(1000);
  for (int i = 0; i < 50; ++i) {
    HeadlessPullAudio(block.data(), int(block.size()));
    for (int16_t v : block) {
      // The remainder is zero for negative multiples as well, so one check covers both halves of
      // the wave.
      ASSERT_EQ(v % MusicSpeakerStep, 0) << v;
      levels.insert(v);
    }
  }
  // The set holds distinct values from 50000 samples. Together with the step check this shows a
  // coarse 64-level output and not merely a quiet one.
  EXPECT_LE(levels.size(), 64u);
  EXPECT_GE(levels.size(), 8u);  // music, not a stuck level
}

TEST_F(MusicTest, ChannelVolumesScaleTheMix) {
  int16_t result = -1;
  std::vector<int16_t> block;
  // Set while nothing plays: the volumes have to be in force from the first sample of the next
  // play, or the exact zero below would fail.
  MusicKitSetChannelVolumes(0, 0, 0, 0);
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  ASSERT_EQ(result, MusicPlaying);
  // Exact comparison is right here: the sum of squares is zero only if every sample pulled is
  // zero.
  EXPECT_EQ(PullSeconds(2, block), 0.0);
  MusicKitStop();
  MusicKitSetChannelVolumes(255, 255, 255, 255);
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, ComposedModule().c_str());
  EXPECT_GT(PullSeconds(2, block), 500.0);
}

// ---- StartMusic -----------------------------------------------------------------

TEST_F(MusicTest, StartMusicPlaysEndlessModFromTheCurrentFolder) {
  PutComposedModule();
  // The answer must be waiting before StartMusic, which asks for the device and reads the reply
  // within the same call.
  HeadlessSetTextAnswer("1");
  StartMusic();
  EXPECT_EQ(MusicDevice, 1);
  EXPECT_EQ(MusicResult, MusicPlaying);
  ASSERT_TRUE(HeadlessAudioIsOpen());
  EXPECT_EQ(HeadlessAudioRate(), 10000);
  std::vector<int16_t> block;
  EXPECT_GT(PullSeconds(2, block), 500.0);
  for (const char* failure : {"Not a mod", "Already playing", "Out of memory", "Get a sound card"})
    EXPECT_FALSE(HasLine(failure)) << failure;
  EXPECT_STREQ(MusicKitFailure(), "");
}

TEST_F(MusicTest, BadModuleFilesSayNotAModAndTheGameGoesOnSilently) {
  // Says how the loop lays down endless.mod for a case: not at all, with Content as its bytes, as
  // a directory, or as a huge sparse file. Content matters only for Bytes.
  enum Kind { Missing, Bytes, Folder, Huge };
  struct Case {
    const char* What;
    Kind Is;
    std::vector<uint8_t> Content;
    const char* Reason;  // the line after "Not a mod"
  };
  std::vector<uint8_t> corrupt(4000);
  // A fixed pattern, the same on every run: 11, 48, 85 and so on, modulo 256. It is long enough
  // for a full header, but bytes 1080 to 1083 come out as 35, 72, 109, 146 and not as the tag
  // "M.K.".
  for (size_t i = 0; i < corrupt.size(); ++i) corrupt[i] = uint8_t(i * 37 + 11);
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', '\n'};
  std::vector<uint8_t> truncated = ReadFileBytes(ComposedModule());
  // Sample entries start at 20 and take 30 bytes each, so 600 falls 10 bytes into the twentieth.
  truncated.resize(600);  // header cut off inside the sample table
  const char* noModule = "endless.mod: not a module that can be played";
  // clang-format off
  const Case cases[] = {
      {"missing", Missing, {}, "endless.mod: no such file"},
      {"empty", Bytes, {}, "endless.mod: empty"},
      {"corrupt", Bytes, corrupt, noModule},
      {"text", Bytes, text, noModule},
      {"truncated", Bytes, truncated, noModule},
      {"a folder", Folder, {}, "endless.mod: not a plain file"},
      {"2 GiB, never read", Huge, {}, "endless.mod: larger than 64 MiB, so no module"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    HeadlessReset();
    // Clears whatever the case before left, file or folder. The results are not checked because
    // there may be nothing to remove.
    std::remove(dir_.File("endless.mod").c_str());
    rmdir(dir_.File("endless.mod").c_str());
    if (c.Is == Bytes) WriteFileBytes(dir_.File("endless.mod"), c.Content);
    if (c.Is == Folder) {
      ASSERT_EQ(mkdir(dir_.File("endless.mod").c_str(), 0755), 0);
    }
    if (c.Is == Huge) {
      // Sparse: two gigabytes that take no room on the disk.
      WriteFileBytes(dir_.File("endless.mod"), {});
      // The cast comes before the shift because 2 << 30 does not fit in a 32-bit int. The size is
      // 2147483648 bytes, one more than such an int can hold.
      ASSERT_EQ(truncate(dir_.File("endless.mod").c_str(), off_t(2) << 30), 0);
    }
    HeadlessSetTextAnswer("1");
    StartMusic();  // returns: no music failure ends the program
    EXPECT_EQ(MusicResult, MusicNotAModule);
    const std::vector<std::string>& lines = HeadlessTextLines();
    auto notAMod = std::find(lines.begin(), lines.end(), "Not a mod");
    ASSERT_NE(notAMod, lines.end());
    // Both positions are asserted before they are used: reading the reason through an end iterator
    // would be undefined.
    ASSERT_NE(notAMod + 1, lines.end()) << "no line after Not a mod";
    EXPECT_EQ(*(notAMod + 1), c.Reason);
    EXPECT_FALSE(HeadlessAudioIsOpen());
    EXPECT_FALSE(MusicKitIsPlaying());
  }
  std::remove(dir_.File("endless.mod").c_str());
}

TEST_F(MusicTest, SpeakerChoiceAsksForASoundCardAndStillPlays) {
  PutComposedModule();
  HeadlessSetTextAnswer("0");
  StartMusic();
  EXPECT_EQ(MusicDevice, 0);
  EXPECT_TRUE(HasLine("Get a sound card"));
  EXPECT_EQ(MusicResult, MusicPlaying);
  EXPECT_EQ(HeadlessAudioChannels(), 1);
  std::vector<int16_t> block;
  EXPECT_GT(PullSeconds(2, block), 500.0);
}

TEST_F(MusicTest, NoSoundChoiceStopsTheKitAndEndsWithCodeOne) {
  PutComposedModule();
  int16_t result = -1;
  // Started first so that the quit has something to stop. The bare file name works because
  // PutComposedModule wrote into the current folder.
  MusicKitPlay(result, MusicDeviceDefault, 10000, 0, 4, "endless.mod");
  ASSERT_EQ(result, MusicPlaying);
  HeadlessSetTextAnswer("255");
  try {
    StartMusic();
    // Reached only if StartMusic comes back. In the tests the end of the program arrives as a
    // ProgramEnded exception, which lets the checks after the catch look at the state left behind.
    FAIL() << "StartMusic returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.Code, 1);
  }
  EXPECT_EQ(MusicDevice, 255);
  EXPECT_FALSE(MusicKitIsPlaying());
  EXPECT_FALSE(HeadlessAudioIsOpen());
}

TEST_F(MusicTest, NoSoundOutputSaysSoAndThePlayStillCountsAsStarted) {
  PutComposedModule();
  HeadlessSetAudioAvailable(false);
  HeadlessSetTextAnswer("1");
  StartMusic();
  EXPECT_EQ(MusicResult, MusicPlaying);
  EXPECT_FALSE(HeadlessAudioIsOpen());
  EXPECT_FALSE(HasLine("Not a mod"));
  size_t lines = HeadlessTextLines().size();
  // Must be an assertion that ends the test, since back() on an empty list is undefined.
  ASSERT_GT(lines, 0u);
  EXPECT_NE(HeadlessTextLines().back().find("silent"), std::string::npos) << HeadlessTextLines().back();
  // The game runs on: a warning's box, not an error's.
  ASSERT_EQ(HeadlessErrorMessages().size(), 1u);
  EXPECT_TRUE(HeadlessErrorMessages()[0].Warning);
  EXPECT_EQ(HeadlessErrorMessages()[0].Text, HeadlessTextLines().back());
}

// Switched off, the kit asks nothing, opens nothing and says nothing: the
// same on a machine with a sound output and without, with a module and
// without, and an answer waiting (even 255) is never taken.
TEST_F(MusicTest, SoundSwitchedOffPlaysSilentlyWithoutAQuestionOrAnOutput) {
  const struct {
    const char* What;
    bool Output, Module;
    const char* Answer;  // nullptr: none waiting
  } cases[] = {
      {"a sound output there", true, true, nullptr},
      {"no sound output", false, true, nullptr},
      {"no module either", false, false, nullptr},
      {"255 waiting", true, true, "255"},
      {"1 waiting", true, true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    HeadlessReset();
    // Removed in every round, so that a module put there for one case cannot serve a case that
    // wants none.
    std::remove(dir_.File("endless.mod").c_str());
    if (c.Module) PutComposedModule();
    HeadlessSetAudioAvailable(c.Output);
    if (c.Answer) HeadlessSetTextAnswer(c.Answer);
    HeadlessSetSoundOff(true);
    StartMusic();  // returns: 255 waiting does not end the program
    EXPECT_EQ(MusicDevice, MusicDeviceSilent);
    EXPECT_EQ(MusicResult, MusicPlaying);
    EXPECT_FALSE(HeadlessAudioIsOpen());
    // The streamed front() is evaluated only when the check fails, and then the list has a line to
    // show.
    EXPECT_TRUE(HeadlessTextLines().empty()) << HeadlessTextLines().front();
    EXPECT_TRUE(HeadlessErrorMessages().empty());
    // A silent play still counts as playing, so it is stopped before the next round starts
    // another.
    MusicKitStop();
    EXPECT_FALSE(HeadlessAudioIsOpen());
  }
  // Switched on again, the question is asked as ever, and 255 still quits.
  HeadlessReset();
  PutComposedModule();
  HeadlessSetTextAnswer("255");
  EXPECT_THROW(StartMusic(), ProgramEnded);
  EXPECT_EQ(MusicDevice, MusicDeviceNone);
  EXPECT_TRUE(HasLine("  255  No sound (quit)"));
}

TEST_F(MusicTest, StartMusicTakesNoTimeNoKeysAndNoRandomNumbers) {
  PutComposedModule();
  HeadlessSetSeed(77);
  // The first number drawn from seed 77. After reseeding, the draw at the end must give it again;
  // a number used up by StartMusic would shift the sequence.
  int expected = RandomBelow(1000);
  HeadlessReset();
  HeadlessSetSeed(77);
  // Queued after the reset and due at time 0. It must still be waiting at the end, which shows
  // that the device answer is not taken from the game's keyboard.
  HeadlessQueueKey(0, 'a', 0);
  HeadlessSetTextAnswer("1");
  StartMusic();
  EXPECT_EQ(HeadlessNow(), 0);
  EXPECT_EQ(HeadlessVideoMode(), TextMode);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(RandomBelow(1000), expected);
}

// ---- The device prompt --------------------------------------------------------

TEST_F(MusicTest, DevicePromptAnswers) {
  struct Case {
    const char* What;
    bool Terminal;
    std::vector<std::string> Answers;
    int16_t Device;
    int Reasks;  // how many times the kit asked again
  };
  // clang-format off
  const Case cases[] = {
      {"empty takes 1", true, {""}, 1, 0},
      {"0", true, {"0"}, 0, 0},
      {"1", true, {"1"}, 1, 0},
      {"255", true, {"255"}, 255, 0},
      {"blanks around", true, {" 255 "}, 255, 0},
      {"junk then 1", true, {"sound blaster", "2", "-1", "1x", "256", "1"}, 1, 5},
      {"junk then 0", true, {"x", "0"}, 0, 1},
      {"end of input", true, {}, 1, 0},
      {"junk then end of input", true, {"7"}, 1, 1},
      {"no terminal", false, {}, 1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    HeadlessReset();
    // An empty list is not the same as no call: it stands for a terminal whose input has ended,
    // where the question is still asked, while without the call there is no terminal and no
    // question.
    if (c.Terminal) HeadlessSetTextAnswers(c.Answers);
    int16_t device = -1;
    MusicKitChooseDevice(device);
    EXPECT_EQ(device, c.Device);
    const std::vector<std::string>& lines = HeadlessTextLines();
    // Each refused answer brings one reminder and one more question. For "7" and then end of input
    // that makes two questions, one reminder, and device 1 taken at the end.
    int asked = int(std::count(lines.begin(), lines.end(), std::string("Device number [1]:")));
    if (c.Terminal) {
      EXPECT_EQ(asked, c.Reasks + 1);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Please answer 0, 1 or 255.")), c.Reasks);
      EXPECT_TRUE(HasLine("  255  No sound (quit)"));
    } else {
      EXPECT_EQ(asked, 0);
      EXPECT_EQ(lines.size(), 1u);  // one line says what was taken
    }
  }
}

// ---- The composed module ----------------------------------------------------------

// In a cross build the build's endless.mod comes from the build machine's
// composer, so this also shows that both machines compose the same bytes.
TEST(ComposedModule, IsTheSameOnEveryRun) {
  TempDir dir;
  std::string composer = ProgramCommand(std::string(BLOCKWELL_BINARY_DIR) + "/compose-mod");
  // Two separate processes, so a dependence on time or on a random start would show up as a
  // difference between the files.
  ASSERT_EQ(RunCommand(composer + " " + dir.File("a.mod")).Code, 0);
  ASSERT_EQ(RunCommand(composer + " " + dir.File("b.mod")).Code, 0);
  std::vector<uint8_t> a = ReadFileBytes(dir.File("a.mod"));
  // Without this, two empty files would pass as equal.
  EXPECT_GT(a.size(), 1084u);
  EXPECT_EQ(a, ReadFileBytes(dir.File("b.mod")));
  EXPECT_EQ(a, ReadFileBytes(ComposedModule()));
}

TEST(ComposedModule, IsAFourChannelModuleOfThirtyOneSamples) {
  std::vector<uint8_t> mod = ReadFileBytes(ComposedModule());
  ASSERT_GT(mod.size(), 1084u);
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  int orders = mod[950];
  ASSERT_GE(orders, 1);
  int patterns = 0;
  // The file does not store its pattern count; it is the highest order entry plus one. Orders 0,
  // 1, 1, 2 give 3 patterns. All 128 entries are scanned, not just those within the song length.
  for (int i = 0; i < 128; ++i) patterns = std::max(patterns, mod[952 + size_t(i)] + 1);
  size_t samples = 0;
  int used = 0;
  for (int s = 0; s < 31; ++s) {
    size_t header = 20 + size_t(s) * 30;
    // The sample length is big-endian and counted in 16-bit words: bytes 0x10 0x00 mean 4096
    // words, or 8192 bytes.
    size_t words = size_t(mod[header + 22]) << 8 | mod[header + 23];
    samples += words * 2;
    used += words > 0;
    EXPECT_LE(mod[header + 25], 64) << "volume of sample " << s + 1;
  }
  EXPECT_GE(used, 6);  // lead, bass, chords, kick, snare, hat at least
  // A pattern is 64 rows of 4 channels at 4 bytes, 1024 in all. Exact equality shows that no
  // sample data is cut off and nothing trails behind it.
  EXPECT_EQ(mod.size(), 1084 + size_t(patterns) * 1024 + samples);
}

TEST(ComposedModule, RunsOverNinetySecondsAndJumpsBackToTheStart) {
  // Plays through libxmp directly, without the kit, so position and loop count can be read frame
  // by frame and no audio output is needed.
  xmp_context player = xmp_create_context();
  ASSERT_EQ(xmp_load_module(player, ComposedModule().c_str()), 0);
  ASSERT_EQ(xmp_start_player(player, 10000, 0), 0);
  xmp_frame_info info;
  int lastTime = 0;
  bool endedWithJump = false;
  // The limit makes a song that never loops fail the test instead of hanging it.
  for (int frame = 0; frame < 200000; ++frame) {
    ASSERT_EQ(xmp_play_frame(player), 0);
    xmp_get_frame_info(player, &info);
    if (info.loop_count > 0) {
      // The first frame after the end is the first row of the first order.
      endedWithJump = info.pos == 0 && info.row == 0;
      break;
    }
    // Skipped on the looping frame by the break, so this keeps the time of the last frame before
    // the jump, in milliseconds: 90000 is ninety seconds.
    lastTime = info.time;
  }
  EXPECT_TRUE(endedWithJump);
  EXPECT_GE(lastTime, 90000);
  xmp_end_player(player);
  xmp_release_module(player);
  xmp_free_context(player);
}

// ---- The whole program ----------------------------------------------------------

TEST(MusicProgram, NoSoundChoiceEndsTheScriptRunnerWithCodeOne) {
  TempDir dir;
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the runner reads it.
  std::ofstream(dir.File("s.txt")) << "device 255\n";
  CommandResult run = RunCommand("cd '" + dir.Path() + "' && " + ProgramCommand(ScriptRunner()) + " s.txt");
  EXPECT_EQ(run.Code, 1) << run.Output;
  // The scratch folder holds no endless.mod, so this line would appear if the module were tried
  // before the choice to quit took effect.
  EXPECT_EQ(run.Output.find("Not a mod"), std::string::npos) << run.Output;
}

}  // namespace
