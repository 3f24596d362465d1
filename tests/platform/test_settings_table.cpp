// The settings' one table: every setting a row, and what is made of the
// rows (the file made where there is none, the defaults, the docs that
// name them) held against what a player has today. The small text helpers
// the files' readers share are checked here too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "platform/settings_text.h"

namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(BLOCKWELL_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsList(const SettingRow& row) { return row.Kind == ValueKind::Keys || row.Kind == ValueKind::Buttons; }

// The file a player gets where there is none is a file of the game's: made
// from the rows, it stays what it was, byte for byte.
TEST(SettingsTableTest, TheFileMadeWhereThereIsNoneIsTheOneOnRecord) {
  const std::string recorded = SourceFile("tests/fixtures/settings/made.ini");
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(DefaultSettingsText(), recorded);
}

// Every row at the default it writes reads back as the Settings struct's
// own first values: the two cannot drift apart.
TEST(SettingsTableTest, EachRowsDefaultIsTheSettingsOwn) {
  std::string text;
  for (const SettingRow& row : SettingRows()) text += std::string(row.Name) + " = " + row.Default + "\n";
  std::vector<SettingsMessage> messages;
  Settings read = ReadSettings(text, messages);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].Text);
  EXPECT_TRUE(read.FullScreenGiven);
  read.FullScreenGiven = false;
  const Settings first;
  EXPECT_EQ(read.FullScreen, first.FullScreen);
  EXPECT_EQ(read.PauseWhenInactive, first.PauseWhenInactive);
  EXPECT_EQ(read.Replays, first.Replays);
  EXPECT_EQ(read.SoundDevice, first.SoundDevice);
  EXPECT_EQ(read.Sound, first.Sound);
  EXPECT_EQ(read.MusicVolume, first.MusicVolume);
  EXPECT_EQ(read.Picture, first.Picture);
  for (int place = 0; place < KeyPlaces; ++place) EXPECT_EQ(read.Bound.Key[place], Action::None) << place;
  for (int b = 0; b < PadButtons; ++b) EXPECT_EQ(read.Bound.Button[b], Action::None) << b;
}

// Each row says what it takes, and a value it does not take is named so.
TEST(SettingsTableTest, AValueARowDoesNotTakeIsNamedWithWhatItTakes) {
  for (const SettingRow& row : SettingRows()) {
    if (IsList(row)) continue;
    std::vector<SettingsMessage> messages;
    ReadSettings(std::string(row.Name) + " = bogus\n", messages);
    ASSERT_EQ(messages.size(), 1u) << row.Name;
    EXPECT_EQ(messages[0].Text,
              std::string(row.Name) + " takes " + row.Takes + ", not 'bogus'; " + row.Name + " keeps its default");
  }
}

// The player's two references name every setting: docs/settings.md in its
// table, the man page as an item of its own. A key or button list is named
// as key.ACTION or pad.ACTION, its action among the actions listed.
TEST(SettingsTableTest, TheDocsAndTheManPageNameEveryRow) {
  const std::string doc = SourceFile("docs/settings.md");
  const std::string man = SourceFile("dist/blockwell.6");
  ASSERT_FALSE(doc.empty());
  ASSERT_FALSE(man.empty());
  // The man page's words on a list, from its item to the next.
  auto manItem = [&](const std::string& opening) {
    const size_t at = man.find(opening);
    if (at == std::string::npos) return std::string();
    return man.substr(at, man.find("\n.TP", at) - at);
  };
  // Words may break at a line end there.
  auto oneLine = [](std::string s) {
    for (char& c : s)
      if (c == '\n') c = ' ';
    return s;
  };
  const std::string keys = oneLine(manItem("\n.BI key. ACTION "));
  const std::string pads = oneLine(manItem("\n.BI pad. ACTION "));
  size_t rows = 0;
  for (const SettingRow& row : SettingRows()) {
    ++rows;
    const std::string name = row.Name;
    if (!IsList(row)) {
      EXPECT_NE(doc.find("\n| `" + name + "` |"), std::string::npos) << name << " in docs/settings.md";
      EXPECT_NE(man.find("\n.BR " + name + " \""), std::string::npos) << name << " in blockwell.6";
      continue;
    }
    const std::string kind = name.substr(0, 4);  // "key." or "pad."
    const std::string action = name.substr(4);
    EXPECT_NE(doc.find("\n| `" + kind + "ACTION` |"), std::string::npos) << name << " in docs/settings.md";
    EXPECT_NE(doc.find("\n| `" + action + "` |"), std::string::npos) << name << "'s action in docs/settings.md";
    EXPECT_NE(keys.find(" " + action + (action == "screenshot" ? "." : ",")), std::string::npos)
        << name << "'s action in blockwell.6";
    EXPECT_FALSE((kind == "key." ? keys : pads).empty()) << name << " in blockwell.6";
  }
  EXPECT_EQ(rows, 29u);  // a new row is a new line in both
}

// The page's panel reads the rows as JSON: each row once, in order, with
// its kind, default and what it takes.
TEST(SettingsTableTest, ThePageGetsEveryRowAsJson) {
  const std::string json = SettingRowsJson();
  EXPECT_EQ(
      json.substr(0, 87),
      "[{\"name\":\"fullscreen\",\"kind\":\"yesno\",\"default\":\"no\",\"takes\":\"yes or no\"},{\"name\":\"pause");
  EXPECT_NE(json.find("{\"name\":\"music_volume\",\"kind\":\"volume\",\"default\":\"100\",\"takes\":\"a number from 0 "
                      "to 100\"}"),
            std::string::npos);
  EXPECT_EQ(json.substr(json.size() - 2), "}]");
  size_t at = 0;
  for (const SettingRow& row : SettingRows()) {
    const size_t found = json.find(std::string("{\"name\":\"") + row.Name + "\",", at);
    ASSERT_NE(found, std::string::npos) << row.Name << " missing or out of order";
    at = found + 1;
  }
  for (char c : json) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
}

TEST(SettingsTextTest, TheSharedHelpers) {
  const struct {
    const char* In;
    const char* TrimmedOut;
  } trims[] = {{"", ""}, {" \t a b \t", "a b"}, {"\t\t", ""}, {"x", "x"}, {" =x= ", "=x="}};
  for (const auto& c : trims) EXPECT_EQ(Trimmed(c.In), c.TrimmedOut) << "'" << c.In << "'";

  const struct {
    const char *A, *B;
    bool Same;
  } names[] = {{"Left", "left", true}, {"KEYPAD 4", "Keypad 4", true}, {"", "", true},
               {"lef", "left", false}, {"left ", "left", false},       {"\xc3\x89", "\xc3\xa9", false}};
  for (const auto& c : names) EXPECT_EQ(SameName(c.A, c.B), c.Same) << c.A << " / " << c.B;

  EXPECT_EQ(Shown("plain"), "plain");
  EXPECT_EQ(Shown("\x1b[2J\xc3\xa9\t"), "?[2J???");
  EXPECT_EQ(Shown(std::string(40, 'x')), std::string(40, 'x'));
  EXPECT_EQ(Shown(std::string(41, 'x')), std::string(40, 'x') + "...");
  EXPECT_EQ(ShownInMessage("a\nb"), "'a?b'");
}

}  // namespace
