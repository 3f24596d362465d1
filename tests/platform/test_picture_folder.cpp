// Where F12 writes: the folder the launcher names, checked, and the names.
#include <gtest/gtest.h>

#include <string>

#include "platform/picture_folder.h"

namespace {

// An unset or empty setting is accepted and gives an empty folder. Trailing slashes are dropped,
// except that the root stays "/". A refused setting leaves the folder empty and puts the reason in
// why.
TEST(PictureFolderTest, TheSettingIsTakenOnlyAsAnAbsoluteFolderOfPlainText) {
  // This string is 4101 characters long and has to outlive the table, which keeps only a pointer
  // to its text.
  const std::string tooLong = "/" + std::string(4100, 'a');
  const struct {
    const char* Setting;
    bool Taken;
    const char* Folder;
    const char* Why;
  } cases[] = {
      {nullptr, true, "", ""},
      {"", true, "", ""},
      {"/home/ann/Pictures/blockwell", true, "/home/ann/Pictures/blockwell", ""},
      {"/home/ann/Pictures/blockwell//", true, "/home/ann/Pictures/blockwell", ""},
      {"/home/ann/Bilder mit Leerzeichen", true, "/home/ann/Bilder mit Leerzeichen", ""},
      {"/", true, "/", ""},
      {"Pictures/blockwell", false, "", "not an absolute path"},
      {"~/Pictures", false, "", "not an absolute path"},
      {"/tmp/a\nb", false, "", "a path with a control character in it"},
      {"/tmp/\x1b[2J", false, "", "a path with a control character in it"},
      {tooLong.c_str(), false, "", "too long"},
  };
  for (const auto& c : cases) {
    // Starting from junk shows that both strings are set on every outcome, cleared where there is
    // nothing to say.
    std::string folder = "junk", why = "junk";
    // A std::string must not be built from a null pointer, so the unset case gets a label.
    const std::string shown = c.Setting ? c.Setting : "(unset)";
    EXPECT_EQ(PictureFolderFromSetting(c.Setting, folder, why), c.Taken) << shown;
    EXPECT_EQ(folder, c.Folder) << shown;
    // Whole, as the line "BLOCKWELL_PICTURES is WHY" gives it.
    EXPECT_EQ(why, c.Why) << shown;
  }
}

// The number is padded with zeros to four digits, and an empty folder gives the bare name, with no
// slash in front.
TEST(PictureFolderTest, PicturesAreNumberedInTheFolder) {
  EXPECT_EQ(PicturePath("", 0), "blockwell-0000.png");
  EXPECT_EQ(PicturePath("/home/ann/Pictures/blockwell", 42), "/home/ann/Pictures/blockwell/blockwell-0042.png");
  EXPECT_EQ(PicturePath("/", 9999), "/blockwell-9999.png");
}

}  // namespace
