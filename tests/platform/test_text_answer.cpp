// The answer the command line gives the sound device question, handed
// over once.
#include <gtest/gtest.h>

#include "platform/text_answer.h"

namespace {

TEST(TextAnswerTest, APresetAnswerIsHandedOverOnce) {
  char line[64];
  EXPECT_FALSE(TextAnswerPreset());
  EXPECT_FALSE(TakePresetTextAnswer(line, sizeof line));
  PresetTextAnswer("255");
  EXPECT_TRUE(TextAnswerPreset());
  ASSERT_TRUE(TakePresetTextAnswer(line, sizeof line));
  EXPECT_STREQ(line, "255");
  EXPECT_FALSE(TextAnswerPreset());
  EXPECT_FALSE(TakePresetTextAnswer(line, sizeof line));
}

}  // namespace
