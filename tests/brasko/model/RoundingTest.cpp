// Rounding and printing of quantities by kind under JIS Z 8401 rules A and B.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brasko/model/Conditions.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

class RoundingTest : public ::testing::Test {
 protected:
  RoundingTest() : project_(std::make_unique<Project>()) {}
  Project& p() { return *project_; }
  void SetDecimals(int kind, int decimals) { p().Calc.Decimals[kind] = decimals; }

 private:
  std::unique_ptr<Project> project_;
};

TEST_F(RoundingTest, HalfBandTableUnderBothRules) {
  struct Case {
    double value;
    int decimals;
    double ruleA, ruleB;
    const char *textA, *textB;
  } cases[] = {
      {2.5, 0, 2, 3, "2", "3"},
      {3.5, 0, 4, 4, "4", "4"},
      {-2.5, 0, -2, -3, "-2", "-3"},
      {0.125, 2, 0.12, 0.13, "0.12", "0.13"},
      {1.005, 2, 1.00, 1.01, "1.00", "1.01"},  // scaled 100.4999…: a half
      {1.2345, 3, 1.234, 1.235, "1.234", "1.235"},
      {2.4995, 0, 2, 3, "2", "3"},  // within the ±0.001 band: a half
      {2.5011, 0, 3, 3, "3", "3"},
      {12.3449, 2, 12.34, 12.34, "12.34", "12.34"},
      {0.999, 0, 1, 1, "1", "1"},
      {12345.999, 0, 12346, 12346, "12346", "12346"},
      {3.4995, 0, 4, 4, "4", "4"},  // a half from an odd neighbour goes up under rule A
      {0.5, 0, 0, 1, "0", "1"},
      {2.4989, 0, 2, 2, "2", "2"},  // just below the band
  };
  for (const Case& c : cases) {
    SetDecimals(kVolume, c.decimals);
    p().RoundingRule = kRoundingRuleA;
    EXPECT_DOUBLE_EQ(RoundValue(p(), c.value, kVolume), c.ruleA) << c.value << " rule A";
    EXPECT_EQ(FormatValue(p(), c.value, kVolume), c.textA) << c.value << " rule A";
    p().RoundingRule = kRoundingRuleB;
    EXPECT_DOUBLE_EQ(RoundValue(p(), c.value, kVolume), c.ruleB) << c.value << " rule B";
    EXPECT_EQ(FormatValue(p(), c.value, kVolume), c.textB) << c.value << " rule B";
  }
}

TEST_F(RoundingTest, NegativeValuesRoundLikeTheirMagnitude) {
  SetDecimals(kHeight, 2);
  for (int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    p().RoundingRule = rule;
    for (double v : {0.125, 1.005, 0.135, 7.3349, 7.3351, 12345.675}) {
      EXPECT_DOUBLE_EQ(RoundValue(p(), -v, kHeight), -RoundValue(p(), v, kHeight)) << v;
      EXPECT_EQ(FormatValue(p(), -v, kHeight), "-" + FormatValue(p(), v, kHeight)) << v;
    }
  }
  p().RoundingRule = kRoundingRuleA;
  EXPECT_EQ(FormatValue(p(), -0.135, kHeight), "-0.14");  // 13.5: odd, goes up
}

TEST_F(RoundingTest, AValueThatRoundsToZeroHasNoMinusSign) {
  SetDecimals(kHeight, 2);
  SetDecimals(kVolume, 0);
  for (int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    p().RoundingRule = rule;
    EXPECT_FALSE(std::signbit(RoundValue(p(), -0.004, kHeight)));
    EXPECT_EQ(FormatValue(p(), -0.004, kHeight), "0.00");
    EXPECT_EQ(FormatValue(p(), -0.0, kHeight), "0.00");
    EXPECT_EQ(FormatValue(p(), -0.3, kVolume), "0");
  }
  p().RoundingRule = kRoundingRuleA;
  EXPECT_EQ(FormatValue(p(), -0.5, kVolume), "0");  // a half to the even neighbour 0
  p().RoundingRule = kRoundingRuleB;
  EXPECT_EQ(FormatValue(p(), -0.5, kVolume), "-1");
}

TEST_F(RoundingTest, EveryKindUsesItsOwnDecimals) {
  const int decimals[kQuantityKinds] = {3, 2, 1, 0, 4, 5, 6};
  const char* expected[kQuantityKinds] = {"12.346", "12.35",    "12.3",     "12",
                                          "12.3457", "12.34568", "12.345679"};
  for (int k = 0; k < kQuantityKinds; ++k) SetDecimals(k, decimals[k]);
  p().RoundingRule = kRoundingRuleB;
  for (int k = 0; k < kQuantityKinds; ++k) {
    EXPECT_EQ(FormatValue(p(), 12.3456789, k), expected[k]) << "kind " << k;
    EXPECT_DOUBLE_EQ(RoundValue(p(), 12.3456789, k), std::stod(expected[k])) << "kind " << k;
  }
  // The overload for conditions held elsewhere reads those, not the project.
  CalcConditions other;
  other.Decimals[kArea] = 4;
  EXPECT_EQ(FormatValue(other, kRoundingRuleA, 2.00005, kArea), "2.0000");
  EXPECT_EQ(FormatValue(other, kRoundingRuleB, 2.00005, kArea), "2.0001");
  EXPECT_DOUBLE_EQ(RoundValue(other, kRoundingRuleB, 2.00005, kArea), 2.0001);
}

TEST_F(RoundingTest, OtherKindsRoundToWholeNumbers) {
  for (int k = 0; k < kQuantityKinds; ++k) SetDecimals(k, 3);
  for (int kind : {int(kWholeNumber), 7, 100, -50}) {
    p().RoundingRule = kRoundingRuleA;
    EXPECT_DOUBLE_EQ(RoundValue(p(), 2.5, kind), 2.0) << kind;
    EXPECT_EQ(FormatValue(p(), 12.3456, kind), "12") << kind;
    EXPECT_EQ(FormatValue(p(), 2.5, kind), "2") << kind;
    p().RoundingRule = kRoundingRuleB;
    EXPECT_EQ(FormatValue(p(), 2.5, kind), "3") << kind;
    EXPECT_EQ(FormatValue(p(), -7.5, kind), "-8") << kind;
  }
}

TEST_F(RoundingTest, DecimalsAreClampedToZeroThroughTen) {
  p().RoundingRule = kRoundingRuleB;
  SetDecimals(kDistance, -2);  // not hundreds: whole numbers
  EXPECT_DOUBLE_EQ(RoundValue(p(), 1234.5, kDistance), 1235.0);
  EXPECT_EQ(FormatValue(p(), 1234.5, kDistance), "1235");
  SetDecimals(kDistance, 15);
  EXPECT_EQ(FormatValue(p(), 1.0 / 3.0, kDistance), "0.3333333333");
  SetDecimals(kDistance, 2147483647);
  EXPECT_EQ(FormatValue(p(), 2.0 / 3.0, kDistance), "0.6666666667");
  EXPECT_EQ(DecimalsOfKind(p().Calc, kDistance), kMaxDecimals);
}

TEST_F(RoundingTest, LargeValuesKeepTheirDigitsAndFullText) {
  p().RoundingRule = kRoundingRuleA;
  SetDecimals(kWork, 3);
  // Scaled values far beyond 32 bits round in doubles, not through an int.
  EXPECT_EQ(FormatValue(p(), 1e12 + 0.1234, kWork), "1000000000000.123");
  EXPECT_EQ(FormatValue(p(), 4999999999.9996, kWork), "5000000000.000");
  EXPECT_DOUBLE_EQ(RoundValue(p(), 98765432109.8766, kWork), 98765432109.877);
  // No fraction left to round: the value comes back as it was, printed whole.
  EXPECT_EQ(RoundValue(p(), 1e300, kWork), 1e300);
  EXPECT_EQ(RoundValue(p(), -1e20, kWork), -1e20);
  std::string text = FormatValue(p(), 1e300, kWork);
  EXPECT_EQ(text.size(), 301u + 4u);  // 301 digits, ".000"
  EXPECT_EQ(text.substr(0, 2), "10");
  EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

TEST_F(RoundingTest, NonFiniteValuesAreNeverPrinted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SetDecimals(kHeight, 2);
  for (int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    p().RoundingRule = rule;
    EXPECT_TRUE(std::isnan(RoundValue(p(), nan, kHeight)));
    EXPECT_EQ(RoundValue(p(), inf, kHeight), inf);
    EXPECT_EQ(RoundValue(p(), -inf, kWholeNumber), -inf);
    EXPECT_EQ(FormatValue(p(), nan, kHeight), "");
    EXPECT_EQ(FormatValue(p(), inf, kHeight), "");
    EXPECT_EQ(FormatValue(p(), -inf, kWholeNumber), "");
  }
  EXPECT_FALSE(IsPrintable(nan));
  EXPECT_FALSE(IsPrintable(inf));
  EXPECT_FALSE(IsPrintable(-inf));
  EXPECT_TRUE(IsPrintable(0.0));
  EXPECT_TRUE(IsPrintable(-1.7976931348623157e308));
}

TEST_F(RoundingTest, ARuleOtherThanBRoundsAsRuleA) {
  SetDecimals(kVolume, 0);
  p().RoundingRule = 2;
  EXPECT_EQ(FormatValue(p(), 2.5, kVolume), "2");
  EXPECT_EQ(FormatValue(p(), 3.5, kVolume), "4");
}

// The rounding a calculation keeps for its loops gives every bit that
// RoundValue gives: every kind (and one beyond them), every number of
// decimals, both rules, on values between the steps, on exact halves and
// near them, negative, zero, huge and not finite.
TEST_F(RoundingTest, KindRoundingGivesTheBitsOfRoundValue) {
  std::mt19937_64 rng(91u);
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 2.5, 1.005, -1.005, 2.4995, 1e-12, -1e-12, 4.5e15, -9.1e17,
                                1e300, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (int k = 0; k < 4000; ++k) {
    const double magnitude = std::pow(10.0, double(int(rng() % 14)) - 6.0);
    const double v = (double(rng() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
    values.push_back(v);
    values.push_back(std::round(v * 1000.0) / 1000.0 + 0.0005);  // a half at three decimals
  }
  const auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    for (int decimals = 0; decimals <= kMaxDecimals; ++decimals) {
      p().RoundingRule = rule;
      for (int kind = 0; kind < kQuantityKinds; ++kind) SetDecimals(kind, (decimals + kind) % (kMaxDecimals + 1));
      const KindRounding round(p());
      for (int kind = 0; kind <= kQuantityKinds; ++kind) {
        for (const double v : values) {
          const double expected = RoundValue(p(), v, kind);
          ASSERT_EQ(bits(round.Round(v, kind)), bits(expected))
              << "value " << v << " kind " << kind << " decimals " << decimals << " rule " << rule;
        }
      }
    }
  }
}

TEST(RoundToDecimals, SharedMathMatchesTheProjectForm) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.125, 2, kRoundingRuleA), 0.12);
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.125, 2, kRoundingRuleB), 0.13);
  EXPECT_EQ(FormatToDecimals(12.3456, 3, kRoundingRuleA), "12.346");
  EXPECT_EQ(FormatToDecimals(2.5, 0, kRoundingRuleA), "2");
  EXPECT_EQ(FormatToDecimals(2.5, -1, kRoundingRuleB), "3");
}

// The short way of printing a rounded value against the C library's own
// "%*.*f" of RoundToDecimals, byte for byte: halves and values a hair
// either side of them, negative values and zeros, values that round to
// zero, tiny, large and huge values (the short way's limit and beyond), a
// random sample of values on and off a grid of decimals, every decimals
// count and both rules.
TEST(RoundedText, SameBytesAsTheCFormatOfTheRoundedValue) {
  std::vector<double> values = {0.0,   -0.0,   0.005,  -0.005,  0.0049, -0.0049, 0.5,    1.5,    2.5,
                                -2.5,  1.005,  2.675,  0.125,   0.375,  1e-9,    -1e-9,  5e-324, 999.9995,
                                9.995, 99.995, 1234.5, -1234.5, 1e10,   1e14,    1e15,   -1e15,  1125899906842623.0,
                                1125899906842624.0,    4503599627370495.5,       4503599627370496.0,
                                1e18,  1e300,  -1e300, std::numeric_limits<double>::max()};
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_int_distribution<int> decimalsOf(0, kMaxDecimals);
  std::uniform_int_distribution<uint64_t> anyBits;
  for (int k = 0; k < 30000; ++k) {
    const double v = wide(rng);
    values.push_back(v);
    const int d = decimalsOf(rng);
    const double r = std::round(v * std::pow(10.0, d)) / std::pow(10.0, d);
    values.push_back(r);
    // The half of the next decimal, and a hair either side of it.
    const double h = r + 0.5 * std::pow(10.0, -d);
    values.push_back(h);
    values.push_back(std::nextafter(h, 1e300));
    values.push_back(std::nextafter(h, -1e300));
    values.push_back(std::ldexp(v, static_cast<int>(anyBits(rng) % 80) - 40));
    double b;
    const uint64_t bits = anyBits(rng);
    std::memcpy(&b, &bits, sizeof b);
    if (std::isfinite(b)) values.push_back(b);
  }
  int shortWay = 0;
  for (const double v : values) {
    for (int decimals = -1; decimals <= kMaxDecimals + 1; ++decimals) {
      for (const int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
        const int d = std::clamp(decimals, 0, kMaxDecimals);
        char want[512];
        std::snprintf(want, sizeof want, "%*.*f", d + 1, d, RoundToDecimals(v, decimals, rule));
        char text[kRoundedTextRoom];
        if (char* end = RoundedTextTo(text, v, decimals, rule)) {
          ASSERT_EQ(std::string(text, end), want) << "value " << std::hexfloat << v << " decimals " << decimals;
          ++shortWay;
        }
        ASSERT_EQ(FormatToDecimals(v, decimals, rule), want) << "value " << std::hexfloat << v << " decimals " << decimals;
      }
    }
  }
  EXPECT_GT(shortWay, 2000000);
  for (const double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    char text[kRoundedTextRoom];
    EXPECT_EQ(RoundedTextTo(text, v, 2, kRoundingRuleA), nullptr);
    EXPECT_EQ(FormatToDecimals(v, 2, kRoundingRuleA), "");
  }
}

}  // namespace
}  // namespace brasko
