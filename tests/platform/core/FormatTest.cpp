#include "platform/core/Format.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace platform;

TEST(Format, UsesTheCLocaleWhateverTheProcessLocale) {
  // A locale with a decimal comma, if the machine has one.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_EQ(Format("%.3f", 1.5), "1.500");
  double v = 0;
  EXPECT_TRUE(ParseDouble("2.25", v));
  EXPECT_DOUBLE_EQ(v, 2.25);
  std::setlocale(LC_NUMERIC, saved.c_str());
  (void)switched;
}

TEST(Format, LongOutputIsNotCut) {
  std::string big(1000, 'a');
  EXPECT_EQ(Format("%s-%d", big.c_str(), 7), big + "-7");
  EXPECT_EQ(Format("DL%1.0lf,%1.0lf", 1234.4, -0.6), "DL1234,-1");
}

TEST(Format, ParsesWholeFieldsStrictly) {
  struct Case { const char* text; bool ok; double value; };
  const Case cases[] = {
      {"1.5e3", true, 1500.0}, {" -2.5 ", true, -2.5}, {"12", true, 12.0},
      {"", false, 0}, {"  ", false, 0}, {"1.5x", false, 0}, {"abc", false, 0},
      {"nan", false, 0}, {"inf", false, 0}, {"1e999", false, 0}, {"1,5", false, 0},
  };
  for (const auto& c : cases) {
    double v = -12345;
    EXPECT_EQ(ParseDouble(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  int32_t i = 0;
  EXPECT_TRUE(ParseInt32("-2147483648", i));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_FALSE(ParseInt32("2147483648", i));
  EXPECT_FALSE(ParseInt32("1.0", i));
  EXPECT_FALSE(ParseInt32("", i));
}
