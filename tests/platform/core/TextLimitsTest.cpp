/*
 * Checks the CP932 byte count of UTF-8 text, which is -1 for text CP932 cannot hold, and the field
 * check built on it.
 */
#include <gtest/gtest.h>

#include "platform/core/TextLimits.h"

using namespace platform;

TEST(TextLimits, CountsCp932BytesAndKnowsWhatCp932CannotHold) {
  struct Case {
    const char* utf8;
    int bytes;
  } cases[] = {
      {"", 0}, {"abc", 3}, {"ｱｲｳ", 3}, {"土量", 4}, {"～－①Ⅰ", 8}, {"é", -1}, {"土é", -1}, {"\xff", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932ByteCount(c.utf8), c.bytes) << c.utf8;
  EXPECT_TRUE(FitsCp932Field("土量計算", 8));
  EXPECT_FALSE(FitsCp932Field("土量計算", 7));
  // A limit of 0 still rejects text CP932 cannot hold.
  EXPECT_TRUE(FitsCp932Field("土量計算", 0));
  EXPECT_FALSE(FitsCp932Field("é", 0));
}
