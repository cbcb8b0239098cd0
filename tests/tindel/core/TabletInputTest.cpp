/*
 * Tests the tablet input pieces one at a time: line settings as text and as serial settings,
 * cutting a byte stream into records, parsing a record for each tablet model, mapping tablet
 * coordinates to section L and H through the four-point correction, checking the corners, showing
 * a corner, and splicing read points into a layer line. A record is expected to be split, then
 * parsed, then mapped, and the resulting (L, H) pairs are then spliced; here each step is fed its
 * input directly.
 */
#include "tindel/core/TabletInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tindel {
namespace {

// ---- Line settings -------------------------------------------------------------------------

TEST(TabletSettingsStringTest, ItemIndexesGiveTheLine) {
  struct Case {
    TabletSettings s;
    const char* text;
  };
  // Sets only the four line fields; model, port and handshake keep their defaults.
  auto with = [](int speed, int parity, int data, int stop) {
    TabletSettings s;
    s.Speed = speed;
    s.Parity = parity;
    s.DataBits = data;
    s.StopBits = stop;
    return s;
  };
  // The indexes map as follows: speed 0 is 110, 1 is 300, 6 is 14400, 7 is 19200 and 8 is 28800;
  // parity is N, E, O; data bits 0, 1, 3 and 4 are 4, 5, 7 and 8; stop bits are 1, 1.5, 2.
  const Case cases[] = {
      {TabletSettings{}, "9600,N,8,1"},
      {with(0, 1, 3, 2), "110,E,7,2"},
      {with(1, 2, 1, 0), "300,O,5,1"},
      {with(6, 0, 4, 1), "14400,N,8,1.5"},
      {with(7, 0, 0, 0), "19200,N,4,1"},
      {with(8, 0, 4, 0), "28800,N,8,1"},
      // Values no box offers fall to the last choice of their list.
      {with(42, 7, 9, 5), "28800,O,8,2"},
      {with(-1, -1, -1, -1), "28800,O,8,2"},
  };
  for (const Case& c : cases) EXPECT_EQ(TabletSettingsString(c.s), c.text);
}

TEST(TabletSettingsStringTest, HandshakeAndRefusedLines) {
  TabletSettings s;
  s.Handshake = 2;
  // Handshake index 2 is hardware flow control and index 1 is XON/XOFF; a null answer from
  // UnsupportedSerialSettings means the line can be set.
  EXPECT_EQ(TabletSerialSettings(s).Handshake, platform::SerialHandshake::Hardware);
  s.Handshake = 1;
  EXPECT_EQ(TabletSerialSettings(s).Handshake, platform::SerialHandshake::XOnXOff);
  EXPECT_EQ(platform::UnsupportedSerialSettings(TabletSerialSettings(s)), nullptr);
  // 4 data bits and 1.5 stop bits cannot be set on this system.
  s.DataBits = 0;
  EXPECT_NE(platform::UnsupportedSerialSettings(TabletSerialSettings(s)), nullptr);
  s.DataBits = 4;
  s.StopBits = 1;
  EXPECT_NE(platform::UnsupportedSerialSettings(TabletSerialSettings(s)), nullptr);
}

// ---- Splitter ------------------------------------------------------------------------------------

TEST(TabletRecordSplitterTest, CutsEveryLineEndInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> records;
    std::size_t pending;
  };
  // A record of 255 bytes passes and 300 bytes without an end overflow, so the limit lies between
  // the two.
  const std::string long300(300, '7');
  // Any run of CR and LF bytes ends a record, and the run makes no empty records.
  const Case cases[] = {
      {"two records in one read", {"1500,2300,1\r\n1600,2400,1\r\n"}, {"1500,2300,1", "1600,2400,1"}, 0},
      {"one record over two reads", {"1500,23", "00,1\r"}, {"1500,2300,1"}, 0},
      {"CR alone", {"a\rb\r"}, {"a", "b"}, 0},
      {"LF alone", {"a\nb\n"}, {"a", "b"}, 0},
      {"CR LF and LF CR make no empty records", {"a\r\n\n\r\nb\n\r"}, {"a", "b"}, 0},
      {"an unfinished record waits", {"rec1\r\nre"}, {"rec1"}, 2},
      {"split after the CR of CR LF", {"rec1\r", "\nrec2\r\n"}, {"rec1", "rec2"}, 0},
      {"300 bytes without an end are dropped up to the next end", {long300, "tail\r", "next\r"}, {"next"}, 0},
      {"an overlong run ends at its line end", {long300 + "\rafter\r"}, {"after"}, 0},
      {"255 bytes still make a record", {std::string(255, 'x') + "\r"}, {std::string(255, 'x')}, 0},
      {"binary bytes are only text", {std::string("\x01\xff,\x00", 4) + "\n"}, {std::string("\x01\xff,\x00", 4)}, 0},
  };
  for (const Case& c : cases) {
    TabletRecordSplitter s;
    std::vector<std::string> got;
    for (const std::string& r : c.reads)
      for (std::string& rec : s.Feed(r)) got.push_back(rec);
    EXPECT_EQ(got, c.records) << c.name;
    // Pending counts the bytes held for a record that has not ended, such as the two bytes of
    // "re".
    EXPECT_EQ(s.Pending(), c.pending) << c.name;
  }
}

TEST(TabletRecordSplitterTest, ClearForgetsAHalfRecordAndAnOverflow) {
  TabletRecordSplitter s;
  // Without Clear the overflow would still be dropping bytes up to the next end, and "ok" would be
  // lost with it.
  s.Feed(std::string(300, 'z'));
  s.Clear();
  EXPECT_EQ(s.Feed("ok\r"), std::vector<std::string>{"ok"});
  // The cleared half record does not join the next one, so "new" comes out rather than "halfnew".
  s.Feed("half");
  s.Clear();
  EXPECT_EQ(s.Feed("new\r"), std::vector<std::string>{"new"});
}

// ---- Parsers --------------------------------------------------------------------------------------

TEST(ParseTabletRecordTest, Table) {
  struct Case {
    int model;
    const char* record;
    TabletRecord want;
  };
  // A default-constructed record is what any refused record compares equal to.
  const TabletRecord ignored;
  // Model 0 takes three comma fields with spaces and leading zeros allowed; models 1 and 2 need a
  // leading "@", and model 2 separates by spaces; "CE" gives button 8 at (0, 0) for models 1 and
  // 2, but not for model 0.
  const Case cases[] = {
      {0, "1500,2300,1", {true, 1500, 2300, 1}},
      {0, "1500,2300,2", {true, 1500, 2300, 2}},
      {0, " 1500, 2300, 1", {true, 1500, 2300, 1}},
      {0, "-150,02300,4", {true, -150, 2300, 4}},
      {0, "12,34,1", ignored},  // 7 characters
      {0, "1500;2300;1", ignored},
      {0, "15x0,2300,1", ignored},
      {0, "1500,2300,", ignored},
      {0, "1500,2300,1,9", ignored},
      {0, "abcdefghijk", ignored},
      {0, "99999999999,1,1", ignored},  // out of range
      {1, "@      12.500,      34.250,1", {true, 12.5, 34.25, 1}},
      {2, "@      12.500       34.250  ", {true, 12.5, 34.25, 1}},
      {1, "@     -12.500,     -34.250,,,", {true, -12.5, -34.25, 1}},
      {1, "CE", {true, 0, 0, 8}},
      {2, "CE anything", {true, 0, 0, 8}},
      {1, "@      12.500,      34.25", ignored},  // 25 characters
      {1, "#      12.500,      34.250,1", ignored},
      {1, "@      1x.500,      34.250,1", ignored},
      {1, "@      12.500,      ab.cde,1", ignored},
      {1, "", ignored},
      {0, "CE", ignored},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTabletRecord(c.model, c.record), c.want) << c.record;
}

// ---- 4-point correction -------------------------------------------------------------------

FourPointCorrection Correction(TabletPoint p1, TabletPoint p2, TabletPoint p3, TabletPoint p4) {
  // Corners are set by number, so the cases do not depend on their stored order.
  FourPointCorrection c;
  SetCorrectionCorner(c, 1, p1);
  SetCorrectionCorner(c, 2, p2);
  SetCorrectionCorner(c, 3, p3);
  SetCorrectionCorner(c, 4, p4);
  return c;
}

TEST(TabletToSectionTest, CornersKeepTheirStoredOrder) {
  FourPointCorrection c;
  // Stored as (1), (4), (2), (3).
  EXPECT_EQ(CorrectionCorner(c, 1), (TabletPoint{0, 0}));
  EXPECT_EQ(CorrectionCorner(c, 4), (TabletPoint{0, 100}));
  EXPECT_EQ(CorrectionCorner(c, 2), (TabletPoint{100, 0}));
  EXPECT_EQ(CorrectionCorner(c, 3), (TabletPoint{100, 100}));
  // Corners holds flat x, y pairs, so corner (4), which is stored second, sits at indexes 2 and 3.
  SetCorrectionCorner(c, 4, {7, 8});
  EXPECT_EQ(c.Corners[2], 7.0);
  EXPECT_EQ(c.Corners[3], 8.0);
}

TEST(TabletToSectionTest, CornersCentreAndSides) {
  const double kAny = std::nan("");
  struct Case {
    const char* name;
    FourPointCorrection c;
    double x, y, l, h;
  };
  // The defaults give L = 2X - 100 and H = Y/2 + 100.
  const FourPointCorrection square;  // defaults: L -100..100, H 100..150 on (0,0)-(100,100)
  // A tablet area turned and sheared: the sides still map to the bounds.
  const FourPointCorrection skew = Correction({1000, 1000}, {5000, 1400}, {4800, 4200}, {900, 3900});
  // For example, (150, -50) beyond the square gives L = 2*150 - 100 = 200 and H = -50/2 + 100 =
  // 75, so the mapping extrapolates rather than clamping.
  const Case cases[] = {
      {"centre", square, 50, 50, 0.0, 125.0},
      {"corner 1", square, 0, 0, -100.0, 100.0},
      {"corner 2", square, 100, 0, 100.0, 100.0},
      {"corner 3", square, 100, 100, 100.0, 150.0},
      {"corner 4", square, 0, 100, -100.0, 150.0},
      {"left side", square, 0, 30, -100.0, 115.0},
      {"right side", square, 100, 70, 100.0, 135.0},
      {"bottom side", square, 25, 0, -50.0, 100.0},
      {"top side", square, 75, 100, 50.0, 150.0},
      {"outside keeps the scale", square, 150, -50, 200.0, 75.0},
      {"skewed corner 1", skew, 1000, 1000, -100.0, 100.0},
      {"skewed corner 3", skew, 4800, 4200, 100.0, 150.0},
      // On a side only that side's bound is fixed; along it the value
      // follows the distances to the opposite sides.
      {"skewed left side midpoint", skew, 950, 2450, -100.0, kAny},
      {"skewed bottom side midpoint", skew, 3000, 1200, kAny, 100.0},
  };
  for (const Case& c : cases) {
    double l = 0, h = 0;
    // Model 0 is the one that uses the correction.
    TabletToSection(c.c, 0, c.x, c.y, l, h);
    // A NaN expectation leaves that coordinate unchecked.
    if (!std::isnan(c.l)) {
      EXPECT_NEAR(l, c.l, 1e-9) << c.name;
    }
    if (!std::isnan(c.h)) {
      EXPECT_NEAR(h, c.h, 1e-9) << c.name;
    }
  }
}

TEST(TabletToSectionTest, MutohModelsTakeMetresAsSent) {
  const FourPointCorrection c;
  double l = 0, h = 0;
  // Model 1 takes X and Y as L and H; model 2 swaps them.
  TabletToSection(c, 1, 12.5, 34.25, l, h);
  EXPECT_EQ(l, 12.5);
  EXPECT_EQ(h, 34.25);
  TabletToSection(c, 2, 12.5, 34.25, l, h);
  EXPECT_EQ(l, 34.25);
  EXPECT_EQ(h, 12.5);
}

TEST(TabletToSectionTest, DegenerateCornersGiveNumbersNotNaN) {
  const FourPointCorrection same = Correction({5, 5}, {5, 5}, {5, 5}, {5, 5});
  double l = 1, h = 1;
  // Four equal corners still give finite numbers.
  TabletToSection(same, 0, 5, 5, l, h);
  EXPECT_TRUE(std::isfinite(l) && std::isfinite(h));
}

TEST(CheckCorrectionCornersTest, RefusesWhatCannotBeCorrected) {
  struct Case {
    const char* name;
    FourPointCorrection c;
    bool ok;
  };
  // Either winding of the corners is accepted; repeated, collinear, crossed, dented or nearly flat
  // quadrilaterals are refused.
  const Case cases[] = {
      {"defaults", FourPointCorrection{}, true},
      {"clockwise (a tablet with Y down)", Correction({0, 100}, {100, 100}, {100, 0}, {0, 0}), true},
      {"skewed", Correction({1000, 1000}, {5000, 1400}, {4800, 4200}, {900, 3900}), true},
      {"one corner read twice", Correction({0, 0}, {100, 0}, {100, 0}, {0, 100}), false},
      {"all the same", Correction({5, 5}, {5, 5}, {5, 5}, {5, 5}), false},
      {"collinear", Correction({0, 0}, {10, 0}, {20, 0}, {30, 0}), false},
      {"crossed (2 and 3 swapped)", Correction({0, 0}, {100, 100}, {100, 0}, {0, 100}), false},
      {"dented", Correction({0, 0}, {100, 0}, {40, 40}, {0, 100}), false},
      {"a sliver", Correction({0, 0}, {100000, 0}, {100000, 1e-7}, {0, 1e-7}), false},
  };
  // A null answer means that the corners are accepted.
  for (const Case& c : cases) EXPECT_EQ(CheckCorrectionCorners(c.c) == nullptr, c.ok) << c.name;
}

TEST(CornerTextTest, BlanksShowAsZeros) {
  // Each value is padded to five places, with zeros for a positive value and a space before a
  // minus sign; wider values are not cut.
  EXPECT_EQ(CornerText({50, 100}), "X=00050 Y=00100");
  EXPECT_EQ(CornerText({0, 12345}), "X=00000 Y=12345");
  EXPECT_EQ(CornerText({-123, 7}), "X= -123 Y=00007");
  EXPECT_EQ(CornerText({123456, 7}), "X=123456 Y=00007");
}

// ---- Splice ----------------------------------------------------------------------------------------

LayerLine LineAt(const std::vector<double>& ls) {
  // Points are numbered in order and carry H 1, Phi 3 and Road 0.2, so a test can see which values
  // a splice resets.
  LayerLine line;
  for (double l : ls) {
    SectionPoint p;
    p.Number = line.Count() + 1;
    p.L = l;
    p.H = 1.0;
    p.Phi = 3.0;
    p.Road = 0.2;
    line.Append(p);
  }
  return line;
}

std::vector<double> Ls(const LayerLine& line) {
  std::vector<double> out;
  for (const SectionPoint& p : line.Points()) out.push_back(p.L);
  return out;
}

TEST(SpliceTabletPointsTest, Table) {
  struct Case {
    const char* name;
    std::vector<double> line;
    std::vector<double> read;
    std::vector<double> result;
  };
  // Line points whose L lies within the read range, give or take the tolerance (9.9995 and 20.0008
  // count, 9.998 and 20.002 do not), are replaced by the read points.
  const Case cases[] = {
      {"five points 10..20 replace 10, 15, 20", {0, 10, 15, 20, 30}, {10, 12.5, 15, 17.5, 20},
       {0, 10, 12.5, 15, 17.5, 20, 30}},
      {"right to left removes nothing, goes before L >= first read", {0, 10, 20, 30}, {25, 15, 5},
       {0, 10, 20, 25, 15, 5, 30}},
      {"within the tolerance", {0, 9.9995, 20.0008, 30}, {10, 20}, {0, 10, 20, 30}},
      {"just outside the tolerance", {0, 9.998, 20.002, 30}, {10, 20}, {0, 9.998, 10, 20, 20.002, 30}},
      {"into an empty line", {}, {1, 2}, {1, 2}},
      {"past the right end", {0, 10}, {20, 30}, {0, 10, 20, 30}},
      {"before the left end", {0, 10}, {-20, -10}, {-20, -10, 0, 10}},
      {"over the whole line", {0, 10}, {-5, 15}, {-5, 15}},
  };
  for (const Case& c : cases) {
    LayerLine line = LineAt(c.line);
    std::vector<ReadPoint> read;
    for (double l : c.read) read.push_back({l, 7.0});
    ASSERT_TRUE(SpliceTabletPoints(line, read)) << c.name;
    EXPECT_EQ(Ls(line), c.result) << c.name;
  }
}

TEST(SpliceTabletPointsTest, ReadPointsAreValidAndPlainOthersKeepTheirValues) {
  LayerLine line = LineAt({0, 10, 15, 20, 30});
  // The read range 10..20 replaces the points at 10, 15 and 20, leaving 0, 10, 20, 30 with four
  // points.
  line[4].Number = -5;  // marked invalid
  ASSERT_TRUE(SpliceTabletPoints(line, {{10, 7}, {20, 8}}));
  ASSERT_EQ(line.Count(), 4);
  // Read points are numbered by their position, take H from the read and have Phi and Road set to
  // 0.
  EXPECT_EQ(line[1].Number, 2);
  EXPECT_EQ(line[2].Number, 3);
  EXPECT_EQ(line[2].H, 8.0);
  EXPECT_EQ(line[1].Phi, 0.0);
  EXPECT_EQ(line[1].Road, 0.0);
  // The points outside the range travel with their values.
  EXPECT_EQ(line[3].Number, -5);
  EXPECT_EQ(line[3].Phi, 3.0);
  EXPECT_EQ(line[3].Road, 0.2);
}

TEST(SpliceTabletPointsTest, RefusesPastTheLineLimitAndNothing) {
  std::vector<double> ls;
  for (int k = 0; k < 999; ++k) ls.push_back(k);
  LayerLine line = LineAt(ls);
  const LayerLine before = line;
  // Two points beyond the end: 1001 points.
  EXPECT_FALSE(SpliceTabletPoints(line, {{2000, 0}, {2001, 0}}));
  EXPECT_EQ(line, before);
  // An empty reading is refused.
  EXPECT_FALSE(SpliceTabletPoints(line, {}));
  // Replacing two points with three fits exactly.
  EXPECT_TRUE(SpliceTabletPoints(line, {{997, 0}, {997.5, 0}, {998, 0}}));
  EXPECT_EQ(line.Count(), 1000);
}

}  // namespace
}  // namespace tindel
