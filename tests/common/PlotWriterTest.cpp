#include "common/PlotWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/core/Cp932.h"

namespace fs = std::filesystem;

namespace kelvaro {
namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path TempFolder(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("kelvaro_plot_") + name + "_" +
                                              std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(FormatHundredths, WholeHundredthsWithoutMinusZero) {
  struct Case {
    double mm;
    const char* text;
  } cases[] = {
      {0.5, "50"},       {-1.25, "-125"},  {12.34, "1234"},   {67.8, "6780"},
      {-0.004, "0"},     {-0.0, "0"},      {0.0, "0"},        {0.004999, "0"},
      {0.005, "1"},      {-0.005, "-1"},   {0.125, "13"},     {-0.125, "-13"},
      {1.0, "100"},      {1e6, "100000000"}, {-123456.789, "-12345679"},
      {1e12, "100000000000000"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(FormatHundredths(c.mm, out)) << c.mm;
    EXPECT_EQ(out, c.text) << c.mm;
  }
}

// Against "%.0f" of round(value x 100) over random millimetres, halves of a
// hundredth and their neighbours, and magnitudes up to where the product
// leaves the whole numbers a double holds.
TEST(FormatHundredths, SameAsRoundingThenTheCFormat) {
  std::mt19937_64 rng(46);
  std::uniform_real_distribution<double> mm(-5e4, 5e4);
  std::uniform_real_distribution<double> exponent(-6, 15);
  for (int k = 0; k < 300000; ++k) {
    double v = mm(rng);
    if (k % 3 == 1) v = (std::round(v * 100) + 0.5) / 100;  // a half of a hundredth, as near as it gets
    if (k % 3 == 2) v = std::copysign(std::pow(10.0, exponent(rng)), v);
    if (k % 7 == 0) v = std::nextafter(v, 0.0);
    const double scaled = std::round(v * 100.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    const std::string want = scaled == 0.0 ? "0" : buf;
    std::string out;
    ASSERT_TRUE(FormatHundredths(v, out)) << v;
    ASSERT_EQ(out, want) << std::hexfloat << v;
  }
}

TEST(FormatHundredths, RefusesWhatIsNotANumber) {
  const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e307};
  for (double v : refused) {
    std::string out = "untouched";
    EXPECT_FALSE(FormatHundredths(v, out)) << v;
    EXPECT_EQ(out, "untouched");
  }
}

TEST(PlotFileName, ThreeDigitFieldWithZeros) {
  EXPECT_EQ(PlotFileName(0), "pdata000.PLT");
  EXPECT_EQ(PlotFileName(5), "pdata005.PLT");
  EXPECT_EQ(PlotFileName(7), "pdata007.PLT");
  EXPECT_EQ(PlotFileName(42), "pdata042.PLT");
  EXPECT_EQ(PlotFileName(123), "pdata123.PLT");
  EXPECT_EQ(PlotFileName(1000), "pdata1000.PLT");
}

// Every primitive once, as the plotter receives it.
void WriteEveryRecord(PlotWriter& plot) {
  EXPECT_EQ(PlotLine(plot, 12.34, 67.80, 13.00, 68.25, 1.0, 0, 1, 1), 0);
  EXPECT_EQ(PlotLine(plot, -1.25, 0.5, 0, -0.001, 2.0, 1.0, 3, 2), 0);
  EXPECT_EQ(PlotMark(plot, 10, 20.5, 3.0, 22), 0);
  EXPECT_EQ(PlotMark(plot, 10, 20.5, 0.1, 12), 0);
  EXPECT_EQ(PlotCircle(plot, 11, 5, 10, 5, 11, 5, 1), 0);
  EXPECT_EQ(PlotArrow(plot, 0, 0, 30, 40, 4.0, 2.0, 10), 0);
  EXPECT_EQ(PlotText(plot, 40, 30, 2.5, 2.5, "125", 12.5, 1), 3);
  EXPECT_EQ(PlotText(plot, -3.5, 1, 2, 2, platform::ToCp932("軟 岩 Ⅰ,～(   7) "), 0, 0), 18);
  EXPECT_EQ(PlotText(plot, 0, 0, 1, 1, "", 90, 0), 0);
  EXPECT_EQ(PlotCsRecord(plot, 0, 0, 297, 210), 0);
  EXPECT_EQ(PlotPL(plot, 297, 210, 3), 0);
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), 0);
}

std::string ExpectedEveryRecord(const std::string& title) {
  return platform::ToCp932(title) + "\r\n" +
         "PS1,1,1\r\n"
         "DL1234,6780,1300,6825,100,0,1,1\r\n"
         "DL-125,50,0,0,200,100,3,2\r\n"
         "AP1000,2050,300,22\r\n"
         "AP1000,2050,10,12\r\n"
         "GC1100,500,1000,500,1100,500,1\r\n"
         "AH0,0,3000,4000,400,200,10\r\n"
         "VJ4000,3000,250,250,1250,1,125\r\n"
         "VJ-350,100,200,200,0,0," +
         platform::ToCp932("軟 岩 Ⅰ,～(   7) ") +
         "\r\n"
         "VJ0,0,100,100,9000,0,\r\n"
         "CS0,0,29700,21000\r\n"
         "PL29700,21000,3\r\n"
         "PL0,0,999\r\n";
}

TEST(PlotPrimitives, EveryRecordByteForByte) {
  const std::string title = "ブロック土量図 [  1枠]";
  PlotWriter memory;
  ASSERT_EQ(PlotOpenInMemory(memory, platform::ToCp932(title)), 0);
  WriteEveryRecord(memory);
  EXPECT_FALSE(memory.Failed());
  EXPECT_EQ(memory.MemoryText(), ExpectedEveryRecord(title));

  // The same on disk: CR LF written as such, nothing after the end record.
  fs::path dir = TempFolder("records");
  PlotWriter file;
  ASSERT_EQ(PlotOpen(file, dir / PlotFileName(0), platform::ToCp932(title)), 0);
  WriteEveryRecord(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadBytes(dir / "pdata000.PLT"), ExpectedEveryRecord(title));
  // ... and the golden file the plotter's tests read.
  EXPECT_EQ(ReadBytes(fs::path(KELVARO_TEST_DATA) / "plot" / "Primitives.PLT"), ExpectedEveryRecord(title));
  fs::remove_all(dir);
}

// A line mostly starts where the one before ended, and its start is then
// not formed again: every start must still read as its own value, whether it
// is that end, differs from it only in the sign of a zero or below a
// hundredth, shares only one of its two values, or follows a line of values
// beyond the short way of forming.
TEST(PlotPrimitives, LinesRunningOnWriteTheirOwnStart) {
  struct Line {
    double x1, y1, x2, y2;
  };
  const double big = 1e17;  // x 100 beyond what the short way forms
  const Line lines[] = {
      {0, 0, 1.5, -2.25},           {1.5, -2.25, 3, 4},       {3, 4, -0.0, 0.0},
      {0.0, -0.0, 7.125, 8},        {7.125, 8, 7.125, 8},     {7.125, 8.000000001, 12345.678, -0.005},
      {12345.678, -0.005, big, 1},  {big, 1, 2, 2},           {2, 2, 2, 2.004},
      {2, 2.004, 9, 9},             {9, 9.5, 10, 10},         {10.0000001, 10, -99999.994, 0.994},
      {-5, 0.994, 1, 1},            {1, 1, 3, 3},
  };
  auto hundredths = [](double v) {
    std::string out;
    EXPECT_TRUE(FormatHundredths(v, out));
    return out;
  };
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
  std::string want = "t\r\nPS1,1,1\r\n";
  for (int round = 0; round < 2; ++round) {
    for (const Line& l : lines) {
      // A text between two lines leaves the end the lines run on from as it was.
      if (round == 1) PlotText(plot, 5, 5, 1, 1, "x", 0, 0);
      EXPECT_EQ(PlotLine(plot, l.x1, l.y1, l.x2, l.y2, 1, 0, 1, 1), 0);
      if (round == 1) want += "VJ500,500,100,100,0,0,x\r\n";
      want += "DL" + hundredths(l.x1) + "," + hundredths(l.y1) + "," + hundredths(l.x2) + "," + hundredths(l.y2) +
              ",100,0,1,1\r\n";
    }
  }
  EXPECT_FALSE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(), want);

  // The same lines from numbers formed once (a value beyond the short way
  // forms none, and the line is written from the value itself), each number
  // formed over the one before.
  PlotWriter formed;
  ASSERT_EQ(PlotOpenInMemory(formed, "t"), 0);
  PlotNumber n[4];
  for (int round = 0; round < 2; ++round) {
    for (const Line& l : lines) {
      if (round == 1) PlotText(formed, 5, 5, 1, 1, "x", 0, 0);
      const double v[4] = {l.x1, l.y1, l.x2, l.y2};
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(n[k].Form(v[k]), std::fabs(v[k]) < 1e14) << v[k];
        EXPECT_TRUE(n[k].Holds(v[k]) == (std::fabs(v[k]) < 1e14)) << v[k];
      }
      EXPECT_EQ(PlotLine(formed, n[0], n[1], n[2], n[3], 1, 0, 1, 1), 0);
      // A line from values after one from numbers runs on from its end.
      if (round == 1) EXPECT_EQ(PlotLine(formed, l.x2, l.y2, l.x1, l.y1, 2, 1, 2, 1), 0);
    }
  }
  std::string wantFormed = "t\r\nPS1,1,1\r\n";
  for (int round = 0; round < 2; ++round)
    for (const Line& l : lines) {
      if (round == 1) wantFormed += "VJ500,500,100,100,0,0,x\r\n";
      wantFormed += "DL" + hundredths(l.x1) + "," + hundredths(l.y1) + "," + hundredths(l.x2) + "," +
                    hundredths(l.y2) + ",100,0,1,1\r\n";
      if (round == 1)
        wantFormed += "DL" + hundredths(l.x2) + "," + hundredths(l.y2) + "," + hundredths(l.x1) + "," +
                      hundredths(l.y1) + ",200,100,2,1\r\n";
    }
  EXPECT_FALSE(formed.Failed());
  EXPECT_EQ(formed.MemoryText(), wantFormed);

  // A number that is not one refuses the drawing as the value itself does.
  PlotNumber nan, one;
  EXPECT_FALSE(nan.Form(std::nan("")));
  EXPECT_FALSE(nan.Holds(std::nan("")));
  ASSERT_TRUE(one.Form(1));
  EXPECT_FALSE(one.Holds(-1.0));
  EXPECT_EQ(PlotLine(formed, one, nan, one, one, 1, 0, 1, 1), -1);
  EXPECT_TRUE(formed.Failed());
}

TEST(PlotPrimitives, ControlBytesInTextsBecomeBlanks) {
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "job\r\nDL0,0,9,9,1,0,1,1\tx"), 0);
  // A full-width character whose trail byte is 0x5C stays whole.
  const std::string hyo = platform::ToCp932("表");
  ASSERT_EQ(hyo.size(), 2u);
  EXPECT_EQ(PlotText(plot, 0, 0, 1, 1, "a\nPL0,0,999\r" + hyo + "\x7f", 0, 0), 15);
  PlotPL(plot, 0, 0, 999);
  EXPECT_EQ(plot.MemoryText(),
            "job  DL0,0,9,9,1,0,1,1 x\r\nPS1,1,1\r\nVJ0,0,100,100,0,0,a PL0,0,999 " + hyo +
                " \r\nPL0,0,999\r\n");
  EXPECT_EQ(SanitizePlotText("$ok$"), "$ok$");  // "$" marks nothing in a plot file
}

TEST(PlotPrimitives, ValueThatIsNotANumberRefusesTheDrawing) {
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
  EXPECT_EQ(PlotLine(plot, 1, 1, 2, 2, 1, 0, 1, 1), 0);
  EXPECT_EQ(PlotLine(plot, 1, std::nan(""), 2, 2, 1, 0, 1, 1), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_FALSE(plot.Error().empty());
  // Nothing more is written, and the end reports the failure.
  EXPECT_EQ(PlotMark(plot, 0, 0, 1, 12), -1);
  EXPECT_EQ(PlotText(plot, 0, 0, 1, 1, "ab", std::numeric_limits<double>::infinity(), 0), 2);
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), -1);
  EXPECT_EQ(plot.MemoryText(), "t\r\nPS1,1,1\r\nDL100,100,200,200,100,0,1,1\r\n");

  PlotWriter text;
  ASSERT_EQ(PlotOpenInMemory(text, "t"), 0);
  EXPECT_EQ(PlotText(text, 0, 0, 1, 1, "abc", std::nan(""), 0), 3);
  EXPECT_TRUE(text.Failed());
  EXPECT_EQ(text.MemoryText(), "t\r\nPS1,1,1\r\n");
}

TEST(PlotPrimitives, FailedOpenWritesNothing) {
  fs::path dir = TempFolder("open");
  PlotWriter plot;
  EXPECT_EQ(PlotOpen(plot, dir / "missing" / "pdata000.PLT", "t"), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_FALSE(plot.IsOpen());
  EXPECT_EQ(PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 1), -1);
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), -1);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // Files are named by absolute path only.
  PlotWriter relative;
  EXPECT_EQ(PlotOpen(relative, "pdata000.PLT", "t"), -1);
  EXPECT_TRUE(relative.Failed());
  EXPECT_FALSE(fs::exists("pdata000.PLT"));

  // Primitives without an open file fail the writer rather than write anywhere.
  PlotWriter never;
  EXPECT_EQ(PlotLine(never, 0, 0, 1, 1, 1, 0, 1, 1), -1);
  EXPECT_TRUE(never.Failed());

  // A new open starts clean.
  EXPECT_EQ(PlotOpen(plot, dir / "pdata000.PLT", "t"), 0);
  EXPECT_FALSE(plot.Failed());
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), 0);
  EXPECT_EQ(ReadBytes(dir / "pdata000.PLT"), "t\r\nPS1,1,1\r\nPL0,0,999\r\n");
  fs::remove_all(dir);
}

TEST(PlotPrimitives, WriteFailureIsReportedAtTheEnd) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PlotWriter plot;
  ASSERT_EQ(PlotOpen(plot, "/dev/full", "t"), 0);
  for (int k = 0; k < 10; ++k) PlotLine(plot, k, k, k + 1, k + 1, 1, 0, 1, 1);
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_FALSE(plot.Error().empty());
}

TEST(PlotPrimitives, LargeFilesAreWrittenWhole) {
  fs::path dir = TempFolder("large");
  PlotWriter plot;
  ASSERT_EQ(PlotOpen(plot, dir / "big.PLT", "t"), 0);
  std::string expected = "t\r\nPS1,1,1\r\n";
  for (int k = 0; k < 20000; ++k) {
    PlotLine(plot, k, 0, k, 10, 1, 0, 1, 1);
    expected += "DL" + std::to_string(k * 100) + ",0," + std::to_string(k * 100) + ",1000,100,0,1,1\r\n";
  }
  expected += "PL0,0,999\r\n";
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), 0);
  EXPECT_EQ(ReadBytes(dir / "big.PLT"), expected);
  fs::remove_all(dir);
}

// Texts of every length around the point where a record stops being formed
// in one piece, each with control bytes to blank: the same record either way.
TEST(PlotPrimitives, TextsOfAnyLengthWrittenWhole) {
  for (const std::size_t length : {0u, 1u, 255u, 256u, 257u, 1000u}) {
    std::string text(length, 'a');
    for (std::size_t k = 0; k < length; k += 7) text[k] = (k % 2) ? '\n' : '\x7f';
    std::string clean = text;
    for (char& c : clean)
      if (c == '\n' || c == '\x7f') c = ' ';
    PlotWriter plot;
    ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
    EXPECT_EQ(PlotText(plot, 1.5, -2, 3, 4, text, 90, 1), static_cast<int>(length));
    PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 1);
    EXPECT_EQ(plot.MemoryText(), "t\r\nPS1,1,1\r\nVJ150,-200,300,400,9000,1," + clean + "\r\nDL0,0,100,100,100,0,1,1\r\n")
        << length;
  }
}

// A text written with a style formed beforehand: the same bytes, the same
// length and the same failure as with the style's values given one by one,
// for places and styles on and off the short way, texts of every length
// around the record formed whole, control bytes and values not numbers.
TEST(PlotPrimitives, TextWithAStyleWrittenAsWithItsValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double x, y, height, width, angle;
    int flag;
    std::size_t length;
  };
  const Case cases[] = {
      {1.5, -2, 3, 4, 90, 1, 3},          {0.004, -0.004, 0.005, -0.005, 0, 0, 0},
      {-1234.565, 99999.995, 2.5, 2.5, 0, 0, 10},
      {1e14, -1e14, 1e15, 3, 0, -7, 5},   // beyond the short way
      {1, 2, 3, 4, 5, 6, 254},            {1, 2, 3, 4, 5, 6, 255},
      {1, 2, 3, 4, 5, 6, 256},            {1, 2, 3, 4, 5, 6, 257},
      {1, 2, 3, 4, 5, 6, 1000},           {nan, 2, 3, 4, 0, 0, 3},
      {1, inf, 3, 4, 0, 0, 3},            {1, 2, nan, 4, 0, 0, 3},
      {1, 2, 3, 4, -inf, 0, 3},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'b');
    for (std::size_t k = 0; k < c.length; k += 5) text[k] = (k % 2) ? '\r' : '\x7f';
    // With its place given as numbers formed beforehand, too.
    PlotWriter plain, styled, numbered;
    ASSERT_EQ(PlotOpenInMemory(plain, "t"), 0);
    ASSERT_EQ(PlotOpenInMemory(styled, "t"), 0);
    ASSERT_EQ(PlotOpenInMemory(numbered, "t"), 0);
    const PlotTextStyle style(c.height, c.width, c.angle, c.flag);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(PlotText(plain, c.x + k, c.y, c.height, c.width, text, c.angle, c.flag), static_cast<int>(c.length));
      EXPECT_EQ(PlotText(styled, c.x + k, c.y, style, text), static_cast<int>(c.length));
      PlotNumber x, y;
      x.Form(c.x + k);
      y.Form(c.y);
      EXPECT_EQ(PlotText(numbered, x, y, style, text), static_cast<int>(c.length));
    }
    EXPECT_EQ(styled.MemoryText(), plain.MemoryText()) << c.x << " " << c.length;
    EXPECT_EQ(styled.Failed(), plain.Failed()) << c.x << " " << c.length;
    EXPECT_EQ(styled.Error(), plain.Error());
    EXPECT_EQ(numbered.MemoryText(), plain.MemoryText()) << c.x << " " << c.length;
    EXPECT_EQ(numbered.Failed(), plain.Failed()) << c.x << " " << c.length;
    EXPECT_EQ(numbered.Error(), plain.Error());
  }
  // A writer not open fails the same way.
  PlotWriter never, neverNumbered;
  EXPECT_EQ(PlotText(never, 0, 0, PlotTextStyle(1, 1, 0, 0), "ab"), 2);
  EXPECT_TRUE(never.Failed());
  PlotNumber zero;
  zero.Form(0);
  EXPECT_EQ(PlotText(neverNumbered, zero, zero, PlotTextStyle(1, 1, 0, 0), "ab"), 2);
  EXPECT_TRUE(neverNumbered.Failed());
}

// A mark written with a style formed beforehand: the same bytes, result and
// failure as with its size and mark given one by one, for places and sizes
// on and off the short way, zeros of both signs and values not numbers.
TEST(PlotPrimitives, MarkWithAStyleWrittenAsWithItsValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double x, y, size;
    int mark;
  };
  const Case cases[] = {
      {1.5, -2, 0.1, 22},   {0.004, -0.004, 0.005, 12}, {-1234.565, 99999.995, 2.5, -7}, {0, 0, -0.0, 22},
      {1e14, -1e14, 3, 22}, {1, 2, 1e15, 12},           {nan, 2, 3, 22},                 {1, inf, 3, 22},
      {1, 2, nan, 22},      {1, 2, -inf, 12},
  };
  for (const Case& c : cases) {
    PlotWriter plain, styled;
    ASSERT_EQ(PlotOpenInMemory(plain, "t"), 0);
    ASSERT_EQ(PlotOpenInMemory(styled, "t"), 0);
    const PlotMarkStyle style(c.size, c.mark);
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(PlotMark(styled, c.x + k, c.y, style), PlotMark(plain, c.x + k, c.y, c.size, c.mark)) << c.x;
    EXPECT_EQ(styled.MemoryText(), plain.MemoryText()) << c.x << " " << c.size;
    EXPECT_EQ(styled.Failed(), plain.Failed()) << c.x << " " << c.size;
    EXPECT_EQ(styled.Error(), plain.Error());
  }
  PlotWriter never;
  EXPECT_EQ(PlotMark(never, 0, 0, PlotMarkStyle(1, 22)), -1);
  EXPECT_TRUE(never.Failed());
}

// Circles whose places share values, or values that differ only in their
// last bits or the sign of a zero, or lie beyond the short way: each value
// written as itself; one not a number refuses the drawing and writes nothing.
TEST(PlotPrimitives, CirclesWriteEveryValueAsItself) {
  const double nan = std::nan(""), next = std::nextafter(1.005, 2.0);
  struct Case {
    double v[6];
    int kind;
  };
  const Case cases[] = {
      {{10.5, 5, 10, 5, 10.5, 5}, 1},          {{1, 1, 1, 1, 1, 1}, -3},
      {{1.005, next, 1.005, next, next, 1.005}, 1}, {{-0.0, 0.0, -0.0, 0.004, -0.004, 0.0}, 0},
      {{1e14, 5, 1e14, 5, 1e14, 2e14}, 1},     {{123456.789, -0.125, 0.125, -0.125, 123456.789, 0.125}, 2147483647},
  };
  for (const Case& c : cases) {
    PlotWriter plot;
    ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
    EXPECT_EQ(PlotCircle(plot, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.kind), 0);
    std::string want = "t\r\nPS1,1,1\r\nGC";
    for (int k = 0; k < 6; ++k) {
      std::string h;
      ASSERT_TRUE(FormatHundredths(c.v[k], h));
      want += h + ",";
    }
    want += std::to_string(c.kind) + "\r\n";
    EXPECT_EQ(plot.MemoryText(), want) << c.v[0] << " " << c.v[1];
  }
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
  EXPECT_EQ(PlotCircle(plot, 1, 2, 1, nan, 1, 2, 1), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(), "t\r\nPS1,1,1\r\n");
}

// A line of numbers with a style formed beforehand: the same bytes and the
// same failure as with the style's values given one by one, for numbers and
// styles on and off the short way and values not numbers.
TEST(PlotPrimitives, LineWithAStyleWrittenAsWithItsValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double x1, y1, x2, y2, dash, gap;
    int pattern, weight;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 1, 0, 1, 1},           {-0.004, 0.005, -1234.565, 99999.995, 2, 1, 3, 2},
      {1e14, 0, 1, 1, 1, 0, 1, 1},        // a number beyond the short way
      {1, 2, 3, 4, 1e300, 0, -1, 7},      // closing fields beyond the short way
      {nan, 2, 3, 4, 1, 0, 1, 1},         {1, 2, 3, inf, 1, 0, 1, 1},
      {1, 2, 3, 4, nan, 0, 1, 1},         {1, 2, 3, 4, 1, -inf, 1, 1},
  };
  for (const Case& c : cases) {
    PlotWriter plain, styled;
    ASSERT_EQ(PlotOpenInMemory(plain, "t"), 0);
    ASSERT_EQ(PlotOpenInMemory(styled, "t"), 0);
    const PlotLineStyle style(c.dash, c.gap, c.pattern, c.weight);
    for (int k = 0; k < 2; ++k) {
      PlotNumber n[4];
      const double v[4] = {c.x1 + k, c.y1, c.x2, c.y2 - k};
      for (int m = 0; m < 4; ++m) n[m].Form(v[m]);
      const int want = PlotLine(plain, v[0], v[1], v[2], v[3], c.dash, c.gap, c.pattern, c.weight);
      EXPECT_EQ(PlotLine(styled, n[0], n[1], n[2], n[3], style), want) << c.x1 << " " << c.dash;
    }
    EXPECT_EQ(styled.MemoryText(), plain.MemoryText()) << c.x1 << " " << c.dash;
    EXPECT_EQ(styled.Failed(), plain.Failed()) << c.x1 << " " << c.dash;
    EXPECT_EQ(styled.Error(), plain.Error());
  }
  PlotWriter never;
  PlotNumber one;
  one.Form(1);
  EXPECT_EQ(PlotLine(never, one, one, one, one, PlotLineStyle(1, 0, 1, 1)), -1);
  EXPECT_TRUE(never.Failed());
}

// Records whose closing fields change, come back, differ only in the sign of
// a zero or lie beyond the short way, each kind between the others: every
// record carries its own closing fields; one not a number refuses the drawing.
TEST(PlotPrimitives, ClosingFieldsFollowEveryRecord) {
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
  EXPECT_EQ(PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 1), 0);
  EXPECT_EQ(PlotMark(plot, 1, 1, -0.0, 12), 0);
  EXPECT_EQ(PlotLine(plot, 2, 2, 3, 3, 1, 0, 1, 1), 0);
  EXPECT_EQ(PlotLine(plot, 0, 0, 1, 1, 2, 0.5, 3, 2), 0);
  EXPECT_EQ(PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 2), 0);
  EXPECT_EQ(PlotMark(plot, 1, 1, 0.0, 22), 0);
  EXPECT_EQ(PlotMark(plot, 1, 1, 1e14, 22), 0);
  EXPECT_EQ(PlotArrow(plot, 0, 0, 1, 1, 1, 0.5, 10), 0);
  EXPECT_EQ(PlotArrow(plot, 0, 0, 1, 1, 1, 0.5, 11), 0);
  EXPECT_EQ(PlotText(plot, 0, 0, 1, 1, "a", 0, 0), 1);
  EXPECT_EQ(PlotText(plot, 1, 0, 1, 1, "b", 90, 0), 1);
  EXPECT_EQ(PlotText(plot, 2, 0, 1, 1, "c", 90, 1), 1);
  EXPECT_EQ(PlotText(plot, 3, 0, 1, 2, "d", 90, 1), 1);
  EXPECT_EQ(PlotText(plot, 4, 0, 1, 1, "e", 0, 0), 1);
  EXPECT_EQ(PlotLine(plot, 1e14, 0, 1, 1, 1, 0, 1, 1), 0);
  EXPECT_FALSE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(),
            "t\r\nPS1,1,1\r\n"
            "DL0,0,100,100,100,0,1,1\r\nAP100,100,0,12\r\nDL200,200,300,300,100,0,1,1\r\n"
            "DL0,0,100,100,200,50,3,2\r\nDL0,0,100,100,100,0,1,2\r\nAP100,100,0,22\r\n"
            "AP100,100,10000000000000000,22\r\nAH0,0,100,100,100,50,10\r\nAH0,0,100,100,100,50,11\r\n"
            "VJ0,0,100,100,0,0,a\r\nVJ100,0,100,100,9000,0,b\r\nVJ200,0,100,100,9000,1,c\r\n"
            "VJ300,0,100,200,9000,1,d\r\nVJ400,0,100,100,0,0,e\r\n"
            "DL10000000000000000,0,100,100,100,0,1,1\r\n");
  const std::string before = plot.MemoryText();
  EXPECT_EQ(PlotMark(plot, 1, 1, std::nan(""), 22), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(), before);
}

// Records whose closing fields take turns, two and three of them, and zeros
// of both signs taking turns: each record still carries its own fields.
TEST(PlotPrimitives, ClosingFieldsTakingTurnsFollowEveryRecord) {
  PlotWriter plot;
  ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
  struct Mark {
    double size;
    int mark;
    const char* record;
  } marks[] = {
      {1, 22, "AP0,0,100,22"},   {1, 12, "AP0,0,100,12"},  {1, 22, "AP0,0,100,22"},  {1, 12, "AP0,0,100,12"},
      {2, 22, "AP0,0,200,22"},   {1, 12, "AP0,0,100,12"},  {1, 22, "AP0,0,100,22"},  {2, 22, "AP0,0,200,22"},
      {0.0, 12, "AP0,0,0,12"},   {-0.0, 12, "AP0,0,0,12"}, {0.0, 12, "AP0,0,0,12"},  {1e14, 12, "AP0,0,10000000000000000,12"},
      {-0.0, 12, "AP0,0,0,12"},  {1, 22, "AP0,0,100,22"},
  };
  std::string expected = "t\r\nPS1,1,1\r\n";
  for (const Mark& m : marks) {
    EXPECT_EQ(PlotMark(plot, 0, 0, m.size, m.mark), 0);
    expected += std::string(m.record) + "\r\n";
  }
  // Texts turning between two angles, a line between them.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(PlotText(plot, 0, 0, 1, 1, "x", k % 2 == 0 ? 0 : 45, 0), 1);
    expected += k % 2 == 0 ? "VJ0,0,100,100,0,0,x\r\n" : "VJ0,0,100,100,4500,0,x\r\n";
    if (k == 1) {
      EXPECT_EQ(PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 1), 0);
      expected += "DL0,0,100,100,100,0,1,1\r\n";
    }
  }
  EXPECT_FALSE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(), expected);
  // A value that is not a number is refused also when the kind's other
  // tail is the one it would be compared with first.
  const std::string before = plot.MemoryText();
  EXPECT_EQ(PlotMark(plot, 0, 0, std::nan(""), 12), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_EQ(plot.MemoryText(), before);
}

// Records formed by another writer, small and large blocks between records
// of this one, reach the file in order; a failed writer takes none.
TEST(PlotPrimitives, RecordsFormedElsewhereKeepTheirPlace) {
  PlotWriter base;
  base.OpenInMemory();
  for (int k = 0; k < 5000; ++k) PlotLine(base, k, 1, k, 2, 1, 0, 1, 1);
  const std::string large = base.MemoryText();
  ASSERT_GT(large.size(), std::size_t(1) << 16);
  const std::string small = "AP0,0,100,22\r\n";
  fs::path dir = TempFolder("records");
  PlotWriter plot;
  ASSERT_EQ(PlotOpen(plot, dir / "p.PLT", "t"), 0);
  PlotMark(plot, 1, 1, 1, 12);
  EXPECT_TRUE(plot.WriteRecords(small));
  EXPECT_TRUE(plot.WriteRecords(large));
  PlotMark(plot, 2, 2, 1, 12);
  EXPECT_TRUE(plot.WriteRecords(large));
  EXPECT_TRUE(plot.WriteRecords(small));
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), 0);
  EXPECT_EQ(ReadBytes(dir / "p.PLT"), "t\r\nPS1,1,1\r\nAP100,100,100,12\r\n" + small + large +
                                          "AP200,200,100,12\r\n" + large + small + "PL0,0,999\r\n");
  PlotWriter failed;
  failed.OpenInMemory();
  failed.Fail("refused");
  EXPECT_FALSE(failed.WriteRecords(small));
  EXPECT_EQ(failed.MemoryText(), "");
  fs::remove_all(dir);
}

// Records formed whole in the writer's stage keep their place among records
// written field by field, lines, records formed elsewhere and long texts,
// across many stages and flushes: in a file, and in memory, where the text
// read while the drawing is still being written already holds them all.
TEST(PlotPrimitives, StagedRecordsKeepTheirPlace) {
  const PlotTextStyle style(2.5, 2.5, 0, 1);
  const std::string longText(300, 'z');
  auto write = [&](PlotWriter& plot, std::string* want, const PlotWriter* midway) {
    for (int k = 0; k < 12000; ++k) {
      const std::string h = std::to_string(k * 100);
      PlotLine(plot, k, 0, k, 1, 1, 0, 1, 1);
      PlotText(plot, k, 2, style, "t" + std::to_string(k % 10));
      if (want) *want += "DL" + h + ",0," + h + ",100,100,0,1,1\r\nVJ" + h + ",200,250,250,0,1,t" + std::to_string(k % 10) + "\r\n";
      if (k % 97 == 0) {
        plot.WriteLine("C" + h);
        PlotCircle(plot, k, 0, k, 1, k, 0, 1);
        PlotText(plot, k, 3, style, longText);
        PlotText(plot, k, 4, style, "u");
        plot.WriteRecords("AP0,0,100,22\r\n");
        if (want)
          *want += "C" + h + "\r\nGC" + h + ",0," + h + ",100," + h + ",0,1\r\nVJ" + h + ",300,250,250,0,1," + longText +
                   "\r\nVJ" + h + ",400,250,250,0,1,u\r\nAP0,0,100,22\r\n";
      }
      if (midway && k == 6000) ASSERT_EQ(midway->MemoryText(), *want);
    }
    PlotPL(plot, 0, 0, 999);
    if (want) *want += "PL0,0,999\r\n";
  };
  std::string want = "t\r\nPS1,1,1\r\n";
  PlotWriter memory;
  ASSERT_EQ(PlotOpenInMemory(memory, "t"), 0);
  write(memory, &want, &memory);
  EXPECT_TRUE(memory.MemoryText() == want);
  fs::path dir = TempFolder("staged");
  PlotWriter plot;
  ASSERT_EQ(PlotOpen(plot, dir / "s.PLT", "t"), 0);
  write(plot, nullptr, nullptr);
  EXPECT_FALSE(plot.Failed());
  EXPECT_TRUE(ReadBytes(dir / "s.PLT") == want);
  fs::remove_all(dir);
}

// ---- Drawings formed in parts ----------------------------------------------

// Part k of a drawing whose records lean on what the writer kept from the
// records before (lines running on from the last one's end, closing fields
// of marks, texts and lines like the ones before), across part boundaries
// too: every part starts where the one before ended. Some parts are empty,
// some outgrow a flush; `nanAt` makes that part write a value that is not a
// number halfway.
void FormPart(PlotWriter& plot, int k, int nanAt = -1) {
  if (k % 5 == 3) return;
  const PlotTextStyle style(2.5, 2.5, k % 2 ? 30.0 : 0.0, 1);
  const int lines = k % 7 == 0 ? 6000 : 40 + k;
  double x = k * 10.0, y = 0;
  for (int n = 0; n < lines; ++n) {
    const double nx = x + 0.37, ny = y + (n % 3) * 0.25;
    PlotLine(plot, x, y, nx, ny, 1, 0, 1, 1 + (n % 11 == 0));
    x = nx, y = ny;
    if (n % 13 == 0) PlotMark(plot, x, y, 1.5, n % 2 ? 12 : 22);
    if (n % 17 == 0) PlotText(plot, x, y, style, "t" + std::to_string(n));
    if (n % 29 == 0) PlotText(plot, x, y, 2.5, 2.5, "u", 45, 0);
    if (k == nanAt && n == lines / 2) PlotLine(plot, x, std::nan(""), 0, 0, 1, 0, 1, 1);
  }
  // The next part starts where this one ended.
  PlotLine(plot, x, y, (k + 1) * 10.0, 0, 1, 0, 1, 1);
}

// What the parts give formed one after the other into one writer.
std::string FormedInOne(int count, int nanAt, std::string* error) {
  PlotWriter plot;
  PlotOpenInMemory(plot, "t");
  for (int k = 0; k < count; ++k) FormPart(plot, k, nanAt);
  if (error) *error = plot.Error();
  return plot.MemoryText();
}

TEST(PlotParts, PartsFormedApartWriteTheSameBytes) {
  for (const int count : {0, 1, 2, 9, 40}) {
    const std::string want = FormedInOne(count, -1, nullptr);
    for (const int workers : {1, 2, 3, 8}) {
      std::vector<std::atomic<int>> formed(static_cast<std::size_t>(count));
      std::atomic<int> apart{0}, badWorker{0};
      PlotWriter plot;
      ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
      PlotParts(plot, count, workers, [&](PlotWriter& part, int k, int w) {
        ++formed[static_cast<std::size_t>(k)];
        if (&part != &plot) ++apart;
        if (w < 0 || w >= std::max(workers, 1)) ++badWorker;
        FormPart(part, k);
      });
      EXPECT_TRUE(plot.MemoryText() == want) << count << " parts on " << workers;
      EXPECT_FALSE(plot.Failed());
      for (const auto& f : formed) EXPECT_EQ(f.load(), 1);
      EXPECT_EQ(badWorker.load(), 0);
      // Several workers form every part apart; one forms them straight in.
      EXPECT_EQ(apart.load(), workers > 1 && count > 1 ? count : 0) << count << " parts on " << workers;
    }
  }
  // Into a file, past many flushes.
  const std::string want = FormedInOne(40, -1, nullptr) + "PL0,0,999\r\n";
  fs::path dir = TempFolder("parts");
  PlotWriter plot;
  ASSERT_EQ(PlotOpen(plot, dir / "p.PLT", "t"), 0);
  PlotParts(plot, 40, 4, [](PlotWriter& part, int k, int) { FormPart(part, k); });
  EXPECT_EQ(PlotPL(plot, 0, 0, 999), 0);
  EXPECT_TRUE(ReadBytes(dir / "p.PLT") == want);
  fs::remove_all(dir);
}

// A part that writes a value that is not a number: the drawing holds what
// was written before it and is refused with the same message, as when
// formed in one; nothing of a later part follows.
TEST(PlotParts, APartThatFailsRefusesTheDrawingThere) {
  for (const int nanAt : {0, 4, 7, 39}) {
    std::string wantError;
    const std::string want = FormedInOne(40, nanAt, &wantError);
    ASSERT_FALSE(wantError.empty());
    for (const int workers : {1, 4}) {
      PlotWriter plot;
      ASSERT_EQ(PlotOpenInMemory(plot, "t"), 0);
      PlotParts(plot, 40, workers, [&](PlotWriter& part, int k, int) { FormPart(part, k, nanAt); });
      EXPECT_TRUE(plot.Failed());
      EXPECT_EQ(plot.Error(), wantError);
      EXPECT_TRUE(plot.MemoryText() == want) << "part " << nanAt << " on " << workers;
    }
  }
  // A writer never opened (or failed before) gets every part itself, and
  // fails as the primitives fail it.
  PlotWriter never;
  std::atomic<int> apart{0};
  PlotParts(never, 5, 4, [&](PlotWriter& part, int k, int) {
    if (&part != &never) ++apart;
    FormPart(part, k);
  });
  EXPECT_TRUE(never.Failed());
  EXPECT_EQ(apart.load(), 0);
}

}  // namespace
}  // namespace kelvaro
