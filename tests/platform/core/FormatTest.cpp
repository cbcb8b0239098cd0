#include "platform/core/Format.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// Every field is read as strtod reads it, to the bit: the field trimmed of
// blanks, read whole, finite and not beyond the largest double (a value too
// small for a double is strtod's tiny value or zero). Fields with signs,
// exponents, denormal and out-of-range values, hexadecimal and named values,
// and many random values in the forms the files hold.
TEST(Format, ParsesEveryFieldAsStrtodDoes) {
  auto strtodField = [](const std::string& text, double& value) {
    std::size_t from = text.find_first_not_of(" \t"), to = text.find_last_not_of(" \t\r\n");
    if (from == std::string::npos || to < from) return false;
    const std::string field = text.substr(from, to - from + 1);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    if (end != field.c_str() + field.size() || !std::isfinite(v)) return false;
    if (errno == ERANGE && std::fabs(v) > 1.0) return false;
    value = v;
    return true;
  };
  struct Edge {
    const char* text;
    bool ok;
  };
  const Edge edges[] = {{"0.000", true},
                        {"-0", true},
                        {"+1.5", true},
                        {" 7 ", true},
                        {"\t-2.5\t", true},
                        {"\v1", true},
                        {"1e-400", true},
                        {"-1e-400", true},
                        {"4.9e-324", true},
                        {"2.2250738585072011e-308", true},
                        {"1.7976931348623157e308", true},
                        {"1.7976931348623159e308", false},
                        {"1e309", false},
                        {"-1e309", false},
                        {"0x1p3", true},
                        {"0x10", true},
                        {"inf", false},
                        {"-inf", false},
                        {"infinity", false},
                        {"nan", false},
                        {"nan(12)", false},
                        {"1.", true},
                        {".5", true},
                        {"-.5", true},
                        {"5e", false},
                        {"5e+", false},
                        {"1E5", true},
                        {"1e+05", true},
                        {"00012.50", true},
                        {"123456789012345678901234567890", true},
                        {"0.1234567890123456789012345", true},
                        {"9007199254740993", true},
                        {"1 2", false},
                        {"1,5", false},
                        {"--1", false},
                        {"", false},
                        {" ", false},
                        {"e5", false},
                        {".", false}};
  std::vector<std::string> texts;
  for (const Edge& e : edges) {
    double v = 0;
    EXPECT_EQ(ParseDouble(e.text, v), e.ok) << e.text;
    texts.push_back(e.text);
  }
  texts.push_back("12\r\n");  // a line end left on the field
  std::mt19937_64 rng(97);
  for (int k = 0; k < 30000; ++k) {
    double v;
    do {
      const uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    } while (!std::isfinite(v));
    const double plain = double(int64_t(rng() % 2000000001) - 1000000000) / 1000.0;
    const char* forms[] = {"%.17g", "%.6e", "%.3f", "%.3f", "%.1f"};
    char text[512];
    std::snprintf(text, sizeof text, forms[k % 5], k % 5 < 2 ? v : plain);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = -12345, got = -12345;
    const bool ok = strtodField(text, expected);
    ASSERT_EQ(ParseDouble(text, got), ok) << text;
    if (ok) {
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << " " << got << " " << expected;
    }
  }
}

namespace {

std::string CFixed(double v, int precision, int width) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", width, precision, v);
  return buf;
}

std::string ToCharsFixed(double v, int precision) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
  return std::string(buf, r.ptr);
}

}  // namespace

// FormatFixed and std::to_chars against the C library's own "%*.*f" (run
// in the "C" locale here): halves, values a hair either side of a half,
// negative values and zeros, tiny, huge and subnormal values, and a large
// random sample of bit patterns and of values already rounded to the
// decimals, at every precision a report uses and beyond.
TEST(FormatFixed, SameBytesAsTheCFormat) {
  std::vector<double> values = {0.0,      -0.0,     0.125,    -0.125,   0.375,     2.5,       3.5,       -2.5,
                                0.5,      1.5,      1.005,    2.675,    1e-7,      -1e-7,     5e-324,    -5e-324,
                                2.2250738585072014e-308,    1e15,     9.999999999e15,      4503599627370496.5,
                                9007199254740993.0,         1e19,     1.8446744073709552e19, 9.3e18,    1e22,
                                1e300,    -1e300,   1.7976931348623157e308, 123456.789, -98765.4321, 0.0005,
                                0.0015,   0.0025,   -0.0005,  999.9995, 9.995,     0.045,     1234.5};
  std::mt19937_64 rng(20261214);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_int_distribution<uint64_t> anyBits;
  for (int k = 0; k < 40000; ++k) {
    const double v = wide(rng);
    values.push_back(v);
    // Values on a grid of decimals, as the rounded quantities are, and a half
    // of the next decimal beside them.
    const int d = static_cast<int>(anyBits(rng) % 7);
    const double r = std::round(v * std::pow(10.0, d)) / std::pow(10.0, d);
    values.push_back(r);
    values.push_back(r + 0.5 * std::pow(10.0, -d - 1));
    values.push_back(std::nextafter(r, 1e300));
    double b;
    const uint64_t bits = anyBits(rng);
    std::memcpy(&b, &bits, sizeof b);
    if (std::isfinite(b)) values.push_back(b);
    // Exact binary halves: odd multiples of 2^-n at n decimals and fewer.
    values.push_back(std::ldexp(static_cast<double>(2 * (anyBits(rng) % 100000) + 1), -static_cast<int>(anyBits(rng) % 12)));
  }
  int checked = 0;
  for (double v : values) {
    for (int precision : {0, 1, 2, 3, 4, 6, 10, 17}) {
      const std::string want = CFixed(v, precision, 0);
      ASSERT_EQ(FormatFixed(v, precision), want) << "value " << std::hexfloat << v << " precision " << precision;
      ASSERT_EQ(ToCharsFixed(v, precision), want) << "value " << std::hexfloat << v << " precision " << precision;
      ++checked;
    }
    for (int width : {1, 4, 9, 14}) {
      const int precision = width % 4;
      ASSERT_EQ(FormatFixed(v, precision, width), CFixed(v, precision, width)) << v;
      std::string appended = "x";
      AppendFixed(appended, v, precision, width);
      ASSERT_EQ(appended, "x" + CFixed(v, precision, width)) << v;
    }
  }
  EXPECT_GT(checked, 1500000);
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(FormatFixed(v, 3, 8), CFixed(v, 3, 8));
}

TEST(FormatFixed, IntegersAsPrintfPrintsThem) {
  for (long long v : {0LL, 7LL, -7LL, 1234567890123LL, std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max()}) {
    std::string out = "=";
    AppendInt(out, v);
    EXPECT_EQ(out, "=" + Format("%lld", v));
  }
}

// PaddedIntTo against snprintf's "%*d": every count of digits, both signs,
// the extremes, widths below, at and above the text's length.
TEST(FormatFixed, PaddedIntegersAsPrintfPrintsThem) {
  std::vector<int32_t> values = {0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (int32_t p = 1; p <= 100000000; p *= 10)
    for (int32_t v : {p - 1, p, p + 1}) values.insert(values.end(), {v, -v});
  for (int32_t v : values)
    for (int width : {0, 1, 2, 3, 4, 5, 11, 12, 32}) {
      char room[48];
      std::memset(room, '#', sizeof room);
      char* end = PaddedIntTo(room + 4, v, width);
      ASSERT_EQ(std::string(room + 4, end), Format("%*d", width, v)) << v << " width " << width;
      ASSERT_EQ(std::string(room, 4), "####");
      ASSERT_EQ(*end, '#');
    }
}

// DecimalTo at every count of digits and decimals, at the edges of each count
// (10^k - 1, 10^k) and at random, against the digits std::to_chars gives
// with the point put in by hand: the text is exact, the end is where it
// ends, and nothing is written outside the text's longest room.
TEST(DecimalTo, EveryCountOfDigitsAndDecimals) {
  std::vector<uint64_t> numbers = {0, 1, 9, 10, 99, 100, std::numeric_limits<uint64_t>::max()};
  uint64_t power = 1;
  for (int k = 1; k <= 19; ++k) {
    power *= 10;
    for (uint64_t n : {power - 1, power, power + 1, power / 2 + 3}) numbers.push_back(n);
  }
  std::mt19937_64 rng(46);
  for (int k = 0; k < 20000; ++k) numbers.push_back(rng() >> (rng() % 64));
  for (uint64_t n : numbers) {
    char digits[32];
    std::string want(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    for (int decimals = 0; decimals <= 19; ++decimals) {
      std::string text = want;
      if (static_cast<int>(text.size()) <= decimals) text.insert(0, decimals + 1 - text.size(), '0');
      if (decimals > 0) text.insert(text.size() - decimals, 1, '.');
      constexpr std::size_t kLongest = 41;  // 20 digits, a point and 20 decimals at most
      char room[kLongest + 8];
      std::memset(room, '#', sizeof room);
      char* end = DecimalTo(room + 4, n, decimals);
      ASSERT_EQ(std::string(room + 4, end), text) << n << " at " << decimals << " decimals";
      ASSERT_EQ(std::string(room, 4), "####") << "written before the room";
      ASSERT_EQ(std::string(room + 4 + kLongest, 4), "####") << "written past the room";
    }
  }
}
