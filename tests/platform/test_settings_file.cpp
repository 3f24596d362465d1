// The player's settings file as text: what each line sets, and what is
// said of each line that cannot be taken. A line the reading cannot take
// is named with its number and leaves its setting at the default; the rest
// of the file is taken all the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/remembered_state.h"
#include "platform/settings_file.h"

namespace {

// The settings as one line of text, for comparing cases at a glance: the
// switches, then each bound key and button as NAME=action.
std::string Summary(const Settings& s) {
  // A dash for fullscreen means that no line gave it, which is kept apart from a given "no". The
  // device part joins two fields: "off/" stands in front only when Sound is false, so sound = off
  // beside sound_device = 1 comes out as "off/1", and with no device as "off/-".
  std::string out = std::string("fullscreen=") + (s.FullScreenGiven ? (s.FullScreen ? "yes" : "no") : "-") +
                    " pause=" + (s.PauseWhenInactive ? "yes" : "no") + " replays=" + (s.Replays ? "yes" : "no") +
                    " device=" + (s.Sound ? "" : "off/") + (s.SoundDevice.empty() ? "-" : s.SoundDevice) +
                    " volume=" + std::to_string(s.MusicVolume) +
                    " picture=" + (s.Picture == PictureKind::Pixels ? "pixels" : "smooth");
  // Bound keys come out in the order of their places, not in the order of the file: "key.left = A,
  // j" followed by "key.right = D" gives "A=left D=right J=left". Expected texts have to follow
  // that order. Places without an action are passed over, so a file that binds nothing adds
  // nothing here.
  for (int place = 0; place < KeyPlaces; ++place)
    if (s.Bound.Key[place] != Action::None)
      out += std::string(" ") + KeyNameOfPlace(place) + "=" + ActionName(s.Bound.Key[place]);
  // Buttons follow the keys, by index and not by line: guide comes before leftshoulder in the case
  // that binds leftshoulder first.
  for (int b = 0; b < PadButtons; ++b)
    if (s.Bound.Button[b] != Action::None) out += std::string(" ") + PadButtonName(b) + "=" + ActionName(s.Bound.Button[b]);
  return out;
}

// This is the summary of settings no line has touched. It ends where the bindings would begin, so
// a case that only binds keys can expect Defaults + " A=left". A case that changes a switch has to
// spell the whole text out.
const std::string Defaults = "fullscreen=- pause=yes replays=yes device=- volume=100 picture=smooth";

// One file's text and what must come of reading it. Inside this struct the name Settings means the
// text member below, not the type that ReadSettings returns.
struct FileCase {
  const char* What;
  std::string Text;
  std::string Settings;  // Summary() of what results
  // Each entry is compared from the start of "LINE: text", so it may stop early but may not begin
  // midway: "1: not a setting" matches the longer message that goes on to quote the line. There
  // must be as many entries as messages, so a line taken without complaint has none.
  std::vector<std::string> Messages;  // "LINE: a part of the text", in order
};

std::vector<FileCase> Cases() {
  return {
      {"an empty file", "", Defaults, {}},
      {"comments and blank lines only", "# a comment\n\n   # another\n\t\n", Defaults, {}},
      {"every switch set",
       "fullscreen = yes\npause_when_inactive = no\nreplays = no\nsound_device = 0\nmusic_volume = 50\n"
       "picture = pixels\n",
       "fullscreen=yes pause=no replays=no device=0 volume=50 picture=pixels", {}},
      {"values in any case, spaces and tabs around them, CR LF line ends, a byte order mark",
       "\xEF\xBB\xBF  fullscreen=NO\r\n\tpicture =  Pixels  \r\nsound_device=1\r\n",
       "fullscreen=no pause=yes replays=yes device=1 volume=100 picture=pixels", {}},
      {"an empty sound_device asks the question", "sound_device =\n", Defaults, {}},
      {"sound on, in any case, is the default", "sound = ON\n", Defaults, {}},
      {"sound off: no question, no output", "sound = off\n",
       "fullscreen=- pause=yes replays=yes device=off/- volume=100 picture=smooth", {}},
      {"sound off beside a device: both kept, off wins when the game starts", "sound_device = 1\nsound = Off\n",
       "fullscreen=- pause=yes replays=yes device=off/1 volume=100 picture=smooth", {}},
      {"the volume's ends", "music_volume = 0\n",
       "fullscreen=- pause=yes replays=yes device=- volume=0 picture=smooth", {}},
      {"keys and buttons bound",
       "key.left = A, j\nkey.right = D\nkey.turn = W\nkey.drop = Home\nkey.fullscreen = F11\n"
       "pad.turn = leftshoulder\npad.enter = Guide\n",
       Defaults + " A=left D=right J=left W=turn F11=fullscreen Home=drop guide=enter leftshoulder=turn", {}},
      {"a key listed with its own action again, and twice in a list", "key.left = Left, Keypad 4, A, a\n",
       Defaults + " A=left", {}},
      {"an empty list binds nothing", "key.left =\npad.left =\n", Defaults, {}},

      // Lines that are not settings.
      {"a line without =", "fullscreen yes\nmusic_volume = 40\n",
       "fullscreen=- pause=yes replays=yes device=- volume=40 picture=smooth",
       {"1: not a setting (name = value): 'fullscreen yes'"}},
      {"a line with no name", " = yes\n", Defaults, {"1: not a setting"}},
      {"a control character in a line", "picture = pix\x01" "els\n", Defaults, {"1: not a setting"}},
      {"a comment after a value is part of the value", "fullscreen = yes # mine\n", Defaults,
       {"1: fullscreen takes yes or no, not 'yes # mine'; fullscreen keeps its default"}},

      // Unknown names.
      {"a misspelt setting", "\nfulscreen = yes\n", Defaults, {"2: no setting is named 'fulscreen'; left out"}},
      {"a setting in the wrong case", "Fullscreen = yes\n", Defaults, {"1: no setting is named 'Fullscreen'"}},
      {"an unknown action, with the actions named", "key.jump = Space\n", Defaults,
       {"1: no setting is named 'key.jump' (the actions are left, right, turn, drop, turn_back, down_one, pause, "
        "enter, background, fullscreen, screenshot); left out"}},

      // Bad values: the setting keeps its default, the other lines stand.
      {"yes/no", "replays = maybe\npause_when_inactive = no\n",
       "fullscreen=- pause=no replays=yes device=- volume=100 picture=smooth",
       {"1: replays takes yes or no, not 'maybe'; replays keeps its default"}},
      {"the sound device that ends every start", "sound_device = 255\n", Defaults,
       {"1: sound_device 255 would end the program at every start"}},
      {"sound as yes or no", "sound = no\n", Defaults, {"1: sound takes on or off, not 'no'; sound keeps its default"}},
      {"a sound device there is none of", "sound_device = 2\n", Defaults,
       {"1: sound_device takes 0 or 1 (or nothing, to be asked), not '2'"}},
      {"a volume too loud", "music_volume = 101\n", Defaults,
       {"1: music_volume takes a number from 0 to 100, not '101'"}},
      {"a volume below silence", "music_volume = -5\n", Defaults, {"1: music_volume takes a number"}},
      {"a volume with a unit", "music_volume = 50%\n", Defaults, {"1: music_volume takes a number"}},
      {"a volume of many digits", "music_volume = 99999999999999999999999\n", Defaults,
       {"1: music_volume takes a number"}},
      {"a picture there is none of", "picture = sharp\n", Defaults,
       {"1: picture takes smooth or pixels, not 'sharp'"}},
      {"an unknown key: the whole list is left out", "key.left = A, Leftt, B\n", Defaults,
       {"1: key.left: no key is named 'Leftt'; key.left keeps its default"}},
      {"an empty name in a list", "key.left = A,,B\n", Defaults,
       {"1: key.left: a key name is missing between two commas"}},
      {"an empty name first", "key.left = , A\n", Defaults, {"1: key.left: a key name is missing before the first comma"}},
      {"an empty name last", "key.left = A, \n", Defaults, {"1: key.left: a key name is missing after the last comma"}},
      {"a comma alone, as if the comma key", "key.right = ,\n", Defaults,
       {"1: key.right: no key name, only a comma (a comma parts the names, so the comma key cannot be bound)"}},
      {"commas alone", "pad.right = , ,\n", Defaults, {"1: pad.right: no button name, only commas; pad.right keeps"}},
      {"a modifier key", "key.turn = Left Shift\n", Defaults,
       {"1: key.turn: 'Left Shift' is a modifier or lock key: it cannot be bound"}},
      {"the game's own key for another action", "key.left = Up\n", Defaults,
       {"1: key.left: 'Up' is the game's own key for turn"}},
      {"a digit the game steers with", "key.pause = 8\n", Defaults, {"1: key.pause: '8' is the game's own key for turn"}},
      {"S, the menu's look at the background", "key.drop = S\n", Defaults,
       {"1: key.drop: 'S' is the game's own key for background"}},
      {"F12, the picture's", "key.fullscreen = F12\n", Defaults,
       {"1: key.fullscreen: 'F12' is the game's own key for screenshot"}},
      {"a keypad key whose code no screen uses", "key.pause = Keypad 7\n", Defaults,
       {"1: key.pause: 'Keypad 7' is one of the game's own keys"}},
      {"F10, the browser page's way to its buttons", "key.enter = F10\n", Defaults,
       {"1: key.enter: 'F10' is the browser page's key to its own buttons: it cannot be bound"}},
      {"an unknown button", "pad.turn = z\n", Defaults, {"1: pad.turn: no button is named 'z'; pad.turn keeps its default"}},

      // One key or button for two actions: the later line is left out.
      {"one key for two actions", "key.left = A, J\nkey.right = D, J\n", Defaults + " A=left J=left",
       {"2: key.right: 'J' is bound to key.left already (line 1); key.right keeps its default"}},
      {"one button for two actions", "pad.left = x\npad.right = X\n", Defaults + " x=left",
       {"2: pad.right: 'X' is bound to pad.left already (line 1)"}},

      // A setting given twice: the first stands.
      {"a setting twice", "music_volume = 30\n# again\nmusic_volume = 80\n",
       "fullscreen=- pause=yes replays=yes device=- volume=30 picture=smooth",
       {"3: music_volume is set on line 1 already; this line is left out"}},
      {"a list twice", "key.left = A\nkey.left = J\n", Defaults + " A=left",
       {"2: key.left is set on line 1 already"}},
      {"a bad value, then the same setting again", "picture = sharp\npicture = pixels\n", Defaults,
       {"1: picture takes smooth or pixels", "2: picture is set on line 1 already"}},

      {"several faults, each named, the good lines between taken",
       "fullscreen = yes\nbogus\nkey.left = A\nkey.turn = Down\nmusic_volume = 120\npicture = pixels\n",
       "fullscreen=yes pause=yes replays=yes device=- volume=100 picture=pixels A=left",
       {"2: not a setting", "4: key.turn: 'Down' is the game's own key for drop", "5: music_volume takes"}},
  };
}

TEST(SettingsFileTest, EachLineSetsItsSettingOrIsNamedAndLeftAtItsDefault) {
  for (const FileCase& c : Cases()) {
    // The list is new for each case, so its size counts the messages of this text alone.
    std::vector<SettingsMessage> messages;
    const Settings settings = ReadSettings(c.Text, messages);
    EXPECT_EQ(Summary(settings), c.Settings) << c.What;
    // This has to be an ASSERT, as the loop below uses one index for both lists and would run past
    // the end of the shorter expected one. A wrong count therefore ends the test, and the cases
    // after it are not run; a wrong summary above does not stop it.
    ASSERT_EQ(messages.size(), c.Messages.size()) << c.What << (messages.empty() ? "" : ": " + messages[0].Text);
    for (size_t i = 0; i < messages.size(); ++i) {
      const std::string line = std::to_string(messages[i].Line) + ": " + messages[i].Text;
      // rfind with position 0 tries only the very start of the line, so it returns 0 when the line
      // begins with the expected text and npos otherwise. The line number is part of what is
      // compared.
      EXPECT_EQ(line.rfind(c.Messages[i], 0), 0u) << c.What << "\n  said: " << line << "\n  not:  " << c.Messages[i];
    }
  }
}

TEST(SettingsFileTest, AMessageNamesTheFileAndTheLine) {
  // The form is program, file, line and text, parted by colons.
  EXPECT_EQ(SettingsMessageLine("/home/ann/.config/blockwell/blockwell.ini", {7, "picture takes smooth or pixels"}),
            "blockwell: /home/ann/.config/blockwell/blockwell.ini:7: picture takes smooth or pixels");
  EXPECT_EQ(SettingsMessageLine("my.ini", {0, "cannot be read"}), "blockwell: my.ini: cannot be read");
}

// A file's text cannot play tricks on the terminal the message is shown on.
TEST(SettingsFileTest, AMessageShowsOnlyPrintableTextAndNotTooMuchOfIt) {
  std::vector<SettingsMessage> messages;
  // The escape character makes this a line that is not a setting, so the message quotes the line
  // from its name on, not just the value. The line is 116 bytes long: 10 for "picture = ", 4 for
  // the escape sequence, 2 for one accented letter in UTF-8 and 100 for the x's.
  ReadSettings("picture = \x1b[2J\xc3\xa9" + std::string(100, 'x') + "\n", messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text.find('\x1b'), std::string::npos);
  // The replacement goes byte by byte: the escape becomes one "?", and the two bytes of the
  // accented letter become two. The printable "[2J" stays, harmless without the escape before it.
  EXPECT_NE(messages[0].Text.find("'picture = ?[2J??xxx"), std::string::npos) << messages[0].Text;
  // The quoted line alone is 116 bytes, and the message has its own words and quote marks besides,
  // so it stays under 120 only if the quotation is cut short.
  EXPECT_LT(messages[0].Text.size(), 120u) << messages[0].Text;
}

// The file the game writes where there is none: every setting named, each
// at its default and commented out, so that reading it gives the defaults.
TEST(SettingsFileTest, TheFileMadeWhereThereIsNoneHoldsEverySettingAtItsDefault) {
  const std::string text = DefaultSettingsText();
  std::vector<SettingsMessage> messages;
  EXPECT_EQ(Summary(ReadSettings(text, messages)), Defaults);
  // An empty summary difference alone would not show a refused line, since such a line leaves its
  // default too. No messages means that the file is made of lines the reader accepts or passes
  // over.
  EXPECT_TRUE(messages.empty());
  // A commented setting is "# name =" and its value: a name of small
  // letters, "_" and "." alone before the " =".
  auto isSetting = [](const std::string& line) {
    const size_t equals = line.find(" =");
    // The text must start with "# ", and the first " =" must leave room for a name of at least one
    // letter from index 2. For "#  =" it is found at 2, so there is no name and the line is
    // refused.
    if (line.rfind("# ", 0) != 0 || equals == std::string::npos || equals <= 2) return false;
    // A space or a capital before the " =" marks the line as prose that happens to hold an equals
    // sign, which must not be uncommented.
    for (size_t i = 2; i < equals; ++i)
      if (!((line[i] >= 'a' && line[i] <= 'z') || line[i] == '_' || line[i] == '.')) return false;
    // The value may be missing, as for sound_device, whose default is empty: the line then ends
    // right after the "=". Otherwise a space has to follow.
    return equals + 2 == line.size() || line[equals + 2] == ' ';
  };
  std::string uncommented;
  std::istringstream lines(text);
  // getline drops the line end, so it is put back, and substr(2) takes off the "# " that isSetting
  // has made sure of. Prose lines are dropped altogether.
  for (std::string line; std::getline(lines, line);)
    if (isSetting(line)) uncommented += line.substr(2) + "\n";
  // Each of them, its # taken away, is a setting at its default.
  const Settings again = ReadSettings(uncommented, messages);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].Text);
  // This differs from Defaults in one place: fullscreen is now given, as "no", where the commented
  // file left it as "-". The lists are there but empty, so no binding follows.
  EXPECT_EQ(Summary(again), "fullscreen=no pause=yes replays=yes device=- volume=100 picture=smooth");
  // The " =" after the name keeps a longer name from standing in for a shorter one: "sound_device
  // =" does not satisfy the search for "sound =".
  for (const char* name : {"fullscreen", "pause_when_inactive", "replays", "sound", "sound_device", "music_volume", "picture",
                           "key.left", "key.right", "key.turn", "key.drop", "key.turn_back", "key.down_one",
                           "key.pause", "key.enter", "key.background", "key.fullscreen", "key.screenshot",
                           "pad.left", "pad.right", "pad.turn", "pad.drop", "pad.turn_back", "pad.down_one",
                           "pad.pause", "pad.enter", "pad.background", "pad.fullscreen", "pad.screenshot"})
    EXPECT_NE(uncommented.find(std::string(name) + " ="), std::string::npos) << name;
}

// The command line is read over the file: an option given wins, and what
// it does not say is the file's.
TEST(SettingsFileTest, TheCommandLineWinsOverTheFile) {
  std::vector<SettingsMessage> messages;
  // Each value here is the opposite of, or other than, the default, so a setting lost on the way
  // to SettingsAtStart would show in the checks below.
  const Settings file =
      ReadSettings("fullscreen = yes\npause_when_inactive = no\nreplays = no\nsound_device = 0\n", messages);
  // Each row gives the options and the fullscreen, pause and device expected over the file above.
  // With both --window and --fullscreen the later one wins. The device 255, which a line of the
  // file may not give, is taken from the command line.
  const struct {
    std::vector<const char*> Args;
    bool FullScreen, Pause;
    const char* Device;
  } cases[] = {
      {{}, true, false, "0"},
      {{"--window"}, false, false, "0"},
      {{"--sound-device", "1"}, true, false, "1"},
      {{"--sound-device", "255"}, true, false, "255"},
      {{"--window", "--fullscreen"}, true, false, "0"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> args = c.Args;
    // ParseCommandLine gets the arguments as main would, with the program's name first, so the
    // count passed is one more than the options. The row is const, hence the copy.
    args.insert(args.begin(), "blockwell");
    const CommandLine line = ParseCommandLine(int(args.size()), args.data());
    EXPECT_EQ(line.Action, CommandLineAction::Run);
    // The empty middle argument is a remembered state with nothing in it, so only the file and the
    // options decide here.
    const Settings start = SettingsAtStart(file, {}, line);
    EXPECT_EQ(start.FullScreen, c.FullScreen) << args.size();
    EXPECT_EQ(start.PauseWhenInactive, c.Pause) << args.size();
    // No option in the table speaks of replays, so the file's "no" has to hold in each row.
    EXPECT_FALSE(start.Replays);
    EXPECT_EQ(start.SoundDevice, c.Device) << args.size();
  }
  // sound = off in the file, over its own sound_device; the command line's
  // --sound-device or --no-sound over both, the later of the two winning.
  const Settings silent = ReadSettings("sound = off\nsound_device = 0\n", messages);
  const struct {
    // The rows refer to the settings and do not copy them, so file and silent have to outlive the
    // table.
    const Settings& File;
    std::vector<const char*> Args;
    // --sound-device turns the sound on again as well as naming a device, and --no-sound turns it
    // off and empties the device. So "--sound-device 1 --no-sound" ends at off and "", and the
    // other order at on and "1".
    bool Sound;
    const char* Device;
  } sounds[] = {
      {silent, {}, false, "0"},
      {silent, {"--sound-device", "1"}, true, "1"},
      {silent, {"--sound-device", "255"}, true, "255"},
      {silent, {"--sound-device", "1", "--no-sound"}, false, ""},
      {file, {"--no-sound"}, false, ""},
      {file, {"--no-sound", "--sound-device", "1"}, true, "1"},
      {file, {}, true, "0"},
  };
  for (const auto& c : sounds) {
    std::vector<const char*> args = c.Args;
    args.insert(args.begin(), "blockwell");
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    const CommandLine line = ParseCommandLine(int(args.size()), args.data());
    EXPECT_EQ(line.Action, CommandLineAction::Run) << shown;
    const Settings start = SettingsAtStart(c.File, {}, line);
    EXPECT_EQ(start.Sound, c.Sound) << shown;
    EXPECT_EQ(start.SoundDevice, c.Device) << shown;
  }
  // A file that leaves fullscreen unset leaves what came before it (what
  // Alt+Enter left) as it was; an option wins over both.
  RememberedState left;
  // Both fields are needed: HasFullScreen says that there is something remembered, and FullScreen
  // says what.
  left.HasFullScreen = left.FullScreen = true;
  const char* const none[] = {"blockwell"};
  const char* const window[] = {"blockwell", "--window"};
  // These four go through the order of precedence. The remembered yes holds where the file is
  // silent; the file's no beats it; with nothing remembered and nothing in the file the game
  // starts in a window; and --window beats the remembered yes.
  EXPECT_TRUE(SettingsAtStart(ReadSettings("picture = pixels\n", messages), left, ParseCommandLine(1, none)).FullScreen);
  EXPECT_FALSE(SettingsAtStart(ReadSettings("fullscreen = no\n", messages), left, ParseCommandLine(1, none)).FullScreen);
  EXPECT_FALSE(SettingsAtStart(ReadSettings("picture = pixels\n", messages), {}, ParseCommandLine(1, none)).FullScreen);
  EXPECT_FALSE(SettingsAtStart(ReadSettings("picture = pixels\n", messages), left, ParseCommandLine(2, window)).FullScreen);
  // What no option says is the file's, whatever the defaults are.
  const char* const fresh[] = {"blockwell", "--fresh"};
  // --fresh speaks of none of the settings checked here. Pause and replays are on by default and
  // off in the file, so defaults carried over from the parsed command line would turn them on
  // again and fail the checks.
  const Settings kept = SettingsAtStart(file, left, ParseCommandLine(2, fresh));
  EXPECT_TRUE(kept.FullScreen);
  EXPECT_FALSE(kept.PauseWhenInactive);
  EXPECT_FALSE(kept.Replays);
  EXPECT_EQ(kept.SoundDevice, "0");
  EXPECT_TRUE(kept.Sound);
}

}  // namespace
