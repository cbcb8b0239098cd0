#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace platform;

namespace {

struct RoundTripCase {
  const char* utf8;
  const char* cp932;
};

}  // namespace

TEST(Cp932, ConvertsBothWays) {
  const RoundTripCase cases[] = {
      {"ABC 123", "ABC 123"},
      {"ｴﾗｰ", "\xB4\xD7\xB0"},          // half-width katakana: one byte each
      {"軟岩Ⅰ", "\x93\xEE\x8A\xE2\x87\x54"},  // Ⅰ is a NEC special character
      {"～", "\x81\x60"},                // full-width tilde
      {"\\", "\x5C"},                    // backslash stays a backslash
      {"①", "\x87\x40"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(Utf8ToCp932(c.utf8, out)) << c.utf8;
    EXPECT_EQ(out, c.cp932) << c.utf8;
    std::string back;
    ASSERT_TRUE(Cp932ToUtf8(out, back)) << c.utf8;
    EXPECT_EQ(back, c.utf8);
  }
}

TEST(Cp932, RefusesWhatIsNotCp932) {
  std::string out, error;
  // A lead byte without its trail byte.
  EXPECT_FALSE(Cp932ToUtf8("AB\x93", out, &error));
  EXPECT_NE(error.find("byte 2"), std::string::npos) << error;
  // 0xA0 is not a CP932 character... invalid trail byte after a lead byte.
  EXPECT_FALSE(Cp932ToUtf8("\x81\x20", out, &error));
  // A character CP932 has no code for.
  EXPECT_FALSE(Utf8ToCp932("😀", out, &error));
  // Lenient forms replace and go on.
  EXPECT_EQ(ToCp932("a😀b"), "a?b");
  EXPECT_EQ(ToUtf8("a\x93"), "a?");
}

// The conversions keep their converter open from one call to the next: a
// conversion that stopped inside a character, or in the middle of the
// input, leaves nothing behind for the next one, on any thread.
TEST(Cp932, AConversionThatStoppedLeavesNothingForTheNext) {
  auto everyWay = [] {
    std::string out, error;
    for (int round = 0; round < 3; ++round) {
      EXPECT_FALSE(Cp932ToUtf8("AB\x93", out, &error));           // ends inside a character
      EXPECT_EQ(ToUtf8("\x93"), "?");
      ASSERT_TRUE(Cp932ToUtf8("\x8A\xE2", out)) << round;         // 岩, from the first byte
      EXPECT_EQ(out, "岩");
      EXPECT_FALSE(Utf8ToCp932("a\xE5\xB2", out, &error));         // a cut UTF-8 character
      EXPECT_EQ(ToCp932("\xE5\xB2"), "?");
      ASSERT_TRUE(Utf8ToCp932("岩A", out)) << round;
      EXPECT_EQ(out, "\x8A\xE2" "A");
      EXPECT_TRUE(Cp932ToUtf8("", out));
      EXPECT_EQ(out, "");
    }
  };
  everyWay();
  std::thread other(everyWay);
  other.join();
  everyWay();
}

TEST(Cp932, TruncatesAtCharacterBoundaries) {
  const std::string text = ToCp932("ab土砂c");  // a b [2] [2] c = 7 bytes
  ASSERT_EQ(text.size(), 7u);
  EXPECT_EQ(TruncateCp932(text, 7), text);
  EXPECT_EQ(TruncateCp932(text, 6), text.substr(0, 6));
  EXPECT_EQ(TruncateCp932(text, 5), text.substr(0, 4));  // never half of 砂
  EXPECT_EQ(TruncateCp932(text, 3), text.substr(0, 2));
  EXPECT_EQ(TruncateCp932(text, 0), "");
  // Half-width katakana bytes are single characters, not lead bytes.
  EXPECT_EQ(TruncateCp932("\xB4\xD7\xB0", 2), "\xB4\xD7");
}

TEST(Cp932, FixedFieldsAreCutAndTerminated) {
  char field[6];
  std::memset(field, 'x', sizeof field);
  CopyToField(field, sizeof field, ToCp932("ab土砂"));  // 6 bytes into room for 5
  EXPECT_EQ(FieldText(field, sizeof field), ToCp932("ab土"));
  EXPECT_EQ(field[4], '\0');
  EXPECT_EQ(field[5], '\0');
  // A field without a terminator is read to its end and no further.
  const char full[3] = {'a', 'b', 'c'};
  EXPECT_EQ(FieldText(full, 3), "abc");
}
