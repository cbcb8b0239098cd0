// The marks of the terrain-analysis drawings: which class a direction or a
// value falls in, where arrows and symbols stand in their unit, and the
// legends' rows at each legend position.
#include "brasko/output/TerrainSymbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "support/DrawingFixture.h"

namespace brasko {
namespace {

// One plot record as parsed back: the two-letter command, its leading numeric fields, and whatever
// follows them on the line as text.
struct Record {
  std::string command;
  std::vector<double> mm;  // numbers back in millimetres (the file holds hundredths)
  std::string text;        // VJ: the text, in UTF-8
};

// The records after the title and PS line.
std::vector<Record> Records(const kelvaro::PlotWriter& plot) {
  // Splits the in-memory plot into records, skipping the first two lines and any trailing carriage
  // return.
  std::vector<Record> out;
  std::istringstream in(plot.MemoryText());
  std::string line;
  for (int n = 0; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n < 2) continue;
    Record r{line.substr(0, 2), {}, {}};
    std::istringstream fields(line.substr(2));
    std::string f;
    // The count of numeric fields depends on the command (6 for VJ, 7 for GC and AH, 8 otherwise).
    // The rest of the line, read to its end, becomes the text even if it holds commas. Each field
    // is parsed as an integer and divided by 100, so 150 reads back as 1.5.
    const std::size_t numeric = r.command == "VJ" ? 6 : r.command == "GC" || r.command == "AH" ? 7 : 8;
    while (r.mm.size() < numeric && std::getline(fields, f, ',')) r.mm.push_back(std::stol(f) / 100.0);
    std::getline(fields, f);
    r.text = platform::ToUtf8(f);
    out.push_back(r);
  }
  return out;
}

// Class k is centred at firstCentre + 45 k degrees and covers ± range. The defaults give 0 ± 22.5,
// 45 ± 22.5 and so on, so neighbouring classes share their bounds.
DirectionClasses EightDirections(double firstCentre = 0, double range = 22.5) {
  DirectionClasses d;
  for (int k = 0; k < kDirectionClasses; ++k) {
    d.centre[k] = firstCentre + 45.0 * k;
    d.range[k] = range;
  }
  return d;
}

// The first `used` classes span k to k + 1, each with its symbol converted to CP932. The slots
// beyond `used` keep their default values.
ValueClasses Bands(int used, const char* const* symbols) {
  ValueClasses c;
  for (int k = 0; k < used; ++k) {
    c.symbol[k] = platform::ToCp932(symbols[k]);
    c.from[k] = k;
    c.to[k] = k + 1;
  }
  return c;
}

// Covers angle wrapping, a bound shared by two classes going to the lower one, overlap going to
// the lower-numbered class, and 0 for an angle in no class.
TEST(TerrainClasses, FlowDirection) {
  DirectionClasses overlapping = EightDirections(0, 30);
  DirectionClasses shifted = EightDirections(22.5);  // class 1 = 22.5 ± 22.5, class 8 = 337.5 ± 22.5
  DirectionClasses gap = EightDirections(0, 10);
  struct Case {
    const char* what;
    const DirectionClasses& classes;
    double phi;
    int k;
  };
  const DirectionClasses standard = EightDirections();
  // In `shifted`, class 1 spans 0 to 45 and class 8 spans 315 to 360. 350 wraps to -10, which lies
  // in neither, so the unwrapped 350 is tried and lands in class 8. With `gap` (± 10), 345 is -15
  // after the wrap and 345 before it, and neither is covered.
  const Case cases[] = {
      {"350 wraps to -10 in class 1", standard, 350, 1},
      {"360 is class 1", standard, 360, 1},
      {"10", standard, 10, 1},
      {"bound shared by 1 and 2 takes 1", standard, 22.5, 1},
      {"67.5 shared by 2 and 3 takes 2", standard, 67.5, 2},
      {"337.5 is not shifted: class 8", standard, 337.5, 8},
      {"270", standard, 270, 7},
      {"overlap of 1 and 2 takes 1", overlapping, 20, 1},
      {"only in 2", overlapping, 40, 2},
      {"wrap leaves no class: the unshifted angle is tried", shifted, 350, 8},
      {"wrap fallback keeps class 1 where it matches", shifted, 5, 1},
      {"between classes", gap, 30, 0},
      {"between classes after the wrap", gap, 345, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FlowDirectionClass(c.phi, c.classes), c.k) << c.what;
}

// A value on the bound between two classes goes to the lower class. 0.0 also matches the empty 0-0
// slots, but class 1 comes first.
TEST(TerrainClasses, ValueBoundsTakeTheLowerClass) {
  const char* const symbols[] = {"１", "２", "３"};
  ValueClasses c = Bands(3, symbols);  // 0-1, 1-2, 2-3, then six empty 0-0 classes
  EXPECT_EQ(ValueClass(2.0, c), 2);    // to of 2 and from of 3
  EXPECT_EQ(ValueClass(2.5, c), 3);
  EXPECT_EQ(ValueClass(3.5, c), 0);
  EXPECT_EQ(ValueClass(-0.5, c), 0);
  EXPECT_EQ(ValueClass(0.0, c), 1);    // class 1 before the empty 0-0 classes
}

class TerrainMarks : public ::testing::Test {
 protected:
  // The plot opens in memory with a title, so Records skips that line and the PS line.
  void SetUp() override { kelvaro::PlotOpenInMemory(plot, "t"); }
  // The unit's expected centre, from the frame's own grid-to-paper mapping.
  void ExpectedCentre(int I, int J, double& x, double& y) {
    // Volume formula 1 puts the unit's centre on the grid point. The other formulas put it half a
    // mesh on, at the cell centre.
    const double o = p->Calc.VolumeFormula == 1 ? 0.0 : 0.5;
    FrameGridToPlot(*p, g, I + o, J + o, x, y);
  }
  std::unique_ptr<Project> p = brasko_test::DrawingProject();  // 1:500, 10 m meshes: 1 % = 0.2 mm
  PlotFrameGeometry g{1, 5, 1, 5, -30, -40, 2.0};
  kelvaro::PlotWriter plot;
};

// The centre from TerrainUnitCentre must match the frame's own grid-to-paper mapping for every
// orientation and formula tried.
TEST_F(TerrainMarks, UnitCentreIsThePointOrTheCellCentreUnderEachOrientation) {
  for (int32_t axes : {kAxesConstruction, kAxesMath, kAxesSurvey}) {
    for (int32_t formula : {1, 2, 4}) {
      p->Design.GridAxes = axes;
      p->Calc.VolumeFormula = formula;
      double cx = 0, cy = 0, ex = 0, ey = 0;
      TerrainUnitCentre(*p, g.originX, g.originY, g.factor, 3, 2, cx, cy);
      ExpectedCentre(3, 2, ex, ey);
      EXPECT_NEAR(cx, ex, 1e-9) << "axes " << axes << " formula " << formula;
      EXPECT_NEAR(cy, ey, 1e-9) << "axes " << axes << " formula " << formula;
    }
  }
}

TEST_F(TerrainMarks, FlowArrowOrOnlyTheSmallCircle) {
  double cx = 0, cy = 0;
  ExpectedCentre(2, 2, cx, cy);
  // ts / 2 = 1.5 mm against v x L: 1.4 degrees draws only the circle.
  ASSERT_EQ(PlotFlowArrow(plot, *p, g.originX, g.originY, g.factor, 2, 2, 30, 1.4, 1.0, 3.0, 1), 0);
  // 1.4 x 1.0 = 1.4 is under 1.5, so one GC record is expected: a circle of radius 0.5 to the left
  // of the centre, with the centre as its second point.
  std::vector<Record> r = Records(plot);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].command, "GC");
  EXPECT_NEAR(r[0].mm[0], cx - 0.5, 0.01);
  EXPECT_NEAR(r[0].mm[2], cx, 0.01);
  EXPECT_NEAR(r[0].mm[4], cx - 0.5, 0.01);
  EXPECT_EQ(r[0].mm[6], 0.01);  // kind 1

  struct Case {
    double phi;
    int32_t unit;
    const char* text;
    double textAngle;  // the text always reads left to right
  };
  // The arrow is v x L = 1.6 mm long, centred on the unit and heading along phi. Its label is
  // turned so it never reads upside down: phi 180 gives 0 and phi 225 gives 45. Unit 2 labels in ％
  // instead of 度.
  const Case cases[] = {{0, 1, "1.6度", 0}, {180, 1, "1.6度", 0}, {90, 2, "1.6％", 90}, {225, 1, "1.6度", 45}};
  for (const Case& c : cases) {
    kelvaro::PlotWriter one;
    kelvaro::PlotOpenInMemory(one, "t");
    p->Calc.GradientUnit = c.unit;
    PlotFlowArrow(one, *p, g.originX, g.originY, g.factor, 2, 2, c.phi, 1.6, 1.0, 3.0, 1);
    r = Records(one);
    ASSERT_EQ(r.size(), 2u) << c.phi;
    ASSERT_EQ(r[0].command, "AH");
    const double dx = r[0].mm[2] - r[0].mm[0], dy = r[0].mm[3] - r[0].mm[1];
    EXPECT_NEAR(std::hypot(dx, dy), 1.6, 0.02) << c.phi;
    // std::remainder brings 225 to -135, into the range atan2 returns.
    EXPECT_NEAR(std::atan2(dy, dx), std::remainder(c.phi, 360) * M_PI / 180, 0.02) << c.phi;
    EXPECT_NEAR((r[0].mm[0] + r[0].mm[2]) / 2, cx, 0.01);
    EXPECT_NEAR((r[0].mm[1] + r[0].mm[3]) / 2, cy, 0.01);
    EXPECT_EQ(r[0].mm[4], 1.5);
    EXPECT_EQ(r[0].mm[6], 0.1);  // kind 10
    EXPECT_EQ(r[1].command, "VJ");
    EXPECT_EQ(r[1].text, c.text);
    EXPECT_NEAR(r[1].mm[4], c.textAngle, 0.01) << c.phi;
    // The label's size is the text size passed in, 3.0.
    EXPECT_EQ(r[1].mm[2], 3.0);
  }
  // Decimals as typed are held to 0..10.
  const std::pair<int, const char*> decimals[] = {{0, "2度"}, {-3, "2度"}, {3, "1.600度"}, {99, "1.6000000000度"}};
  p->Calc.GradientUnit = 1;
  for (const auto& [d, text] : decimals) {
    kelvaro::PlotWriter one;
    kelvaro::PlotOpenInMemory(one, "t");
    PlotFlowArrow(one, *p, g.originX, g.originY, g.factor, 2, 2, 0, 1.6, 1.0, 3.0, d);
    r = Records(one);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text, text) << d;
  }
}

// The arrow follows the class's centre, not the angle. Here 110 falls in class 3 and is drawn at
// 100 degrees.
TEST_F(TerrainMarks, DirectionSymbolIsTheClassArrowWhateverTheCentre) {
  double cx = 0, cy = 0;
  ExpectedCentre(2, 3, cx, cy);
  DirectionClasses d = EightDirections(10);  // class 3 = 100 ± 22.5
  PlotFlowDirectionSymbol(plot, *p, g.originX, g.originY, g.factor, 2, 3, 110, d);
  // With ± 5 classes, 350 wraps to -10 and neither angle is covered, so nothing is drawn. This
  // leaves a single record.
  PlotFlowDirectionSymbol(plot, *p, g.originX, g.originY, g.factor, 2, 3, 350, EightDirections(0, 5));  // none
  const std::vector<Record> r = Records(plot);
  ASSERT_EQ(r.size(), 1u);
  // The arrow spans e = 6 mm either side of the centre, and its fourth field is 0.75 e = 4.5 mm.
  const double e = 30 * 0.2;  // 30 % of a mesh
  EXPECT_NEAR(r[0].mm[0], cx, 0.01);  // class 3 points straight up the sheet
  EXPECT_NEAR(r[0].mm[1], cy - e, 0.01);
  EXPECT_NEAR(r[0].mm[3], cy + e, 0.01);
  EXPECT_NEAR(r[0].mm[4], 0.75 * e, 0.01);
}

// Symbols of up to two CP932 bytes start 4 mm left of the centre. Longer symbols start 8 mm left,
// so "ⅠＡ" and "ABC" start further left than "AB".
TEST_F(TerrainMarks, ClassSymbolStartsByItsByteLength) {
  double cx = 0, cy = 0;
  ExpectedCentre(1, 1, cx, cy);
  const char* const symbols[] = {"１", "ⅠＡ", "AB", "ABC"};
  const ValueClasses c = Bands(4, symbols);
  for (double v : {0.5, 1.5, 2.5, 3.5, 7.0}) PlotGradientClassSymbol(plot, *p, g.originX, g.originY, g.factor, 1, 1, v, c);
  // 1.5 lies in class 2, so the elevation symbol is "ⅠＡ".
  PlotElevationClassSymbol(plot, *p, g.originX, g.originY, g.factor, 1, 1, 1.5, c);
  const std::vector<Record> r = Records(plot);
  ASSERT_EQ(r.size(), 5u);  // 7.0 lies in no class
  const double startOf[] = {cx - 4, cx - 8, cx - 4, cx - 8, cx - 8};  // 20 % or 40 % of a mesh left
  const char* textOf[] = {"１", "ⅠＡ", "AB", "ABC", "ⅠＡ"};
  for (std::size_t n = 0; n < r.size(); ++n) {
    EXPECT_EQ(r[n].text, textOf[n]);
    EXPECT_NEAR(r[n].mm[0], startOf[n], 0.01) << n;
    EXPECT_NEAR(r[n].mm[1], cy - 4, 0.01) << n;
    EXPECT_EQ(r[n].mm[2], 8.0);  // 40 % high
    EXPECT_EQ(r[n].mm[3], 8.0);
  }
}

TEST_F(TerrainMarks, LegendsAtEachPositionAndNoneAtFour) {
  const char* const symbols[] = {"１", "ⅠＡ", "３", "４", "５"};
  ValueClasses c = Bands(5, symbols);
  // Class 3 gets a width of 1e-8 and drops out of the legend, so the rows after it close up.
  c.to[2] = c.from[2] + 1e-8;  // not counted
  DirectionClasses d = EightDirections();
  d.range[1] = 1.0;  // classifies, but has no legend row
  const double rowH = 4.0, colW = 4.0, ux = 0.2, uy = 0.2;
  for (int32_t position : {0, 1, 2, 3}) {
    p->Drawing.LegendPosition = position;
    double ax = 0, ay = 0;
    ASSERT_EQ(LegendAnchor(*p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, ux, uy, ax, ay), 0);
    // Positions 0 and 1 start 15 columns left of a point 100 ux right of the anchor. Positions 2
    // and 3 start at the anchor itself.
    const double x0 = position <= 1 ? ax + 100 * ux - 15 * colW : ax;
    // Positions 1 and 3 stack upward so that the last row ends at ay - 100 uy. For four rows the
    // header sits at ay - 20 + 16 = ay - 4. The other positions hang down from ay.
    const auto top = [&](int rows) { return position == 1 || position == 3 ? ay - 100 * uy + rows * rowH : ay; };

    kelvaro::PlotWriter e;
    kelvaro::PlotOpenInMemory(e, "t");
    EXPECT_EQ(PlotElevationClassLegend(e, *p, g, c), 0);
    std::vector<Record> r = Records(e);
    ASSERT_EQ(r.size(), 5u) << position;  // header and four rows
    EXPECT_EQ(r[0].text, "記号    from   ～    to");
    EXPECT_NEAR(r[0].mm[0], x0, 0.01) << position;
    EXPECT_NEAR(r[0].mm[1], top(4), 0.01) << position;
    EXPECT_EQ(r[1].text, " １      0.0 m ～    1.0 m");
    EXPECT_EQ(r[2].text, "ⅠＡ     1.0 m ～    2.0 m");
    // The third row is class 4, because class 3 was dropped.
    EXPECT_EQ(r[3].text, " ４      3.0 m ～    4.0 m");
    for (int row = 1; row <= 4; ++row) {
      EXPECT_NEAR(r[static_cast<std::size_t>(row)].mm[1], top(4) - row * rowH, 0.01);
      EXPECT_EQ(r[static_cast<std::size_t>(row)].mm[2], rowH);
    }

    kelvaro::PlotWriter f;
    kelvaro::PlotOpenInMemory(f, "t");
    EXPECT_EQ(PlotFlowDirectionLegend(f, *p, g, d), 0);
    r = Records(f);
    // Each direction class shown gives an arrow and a text. Class 2 is left out, so seven classes
    // remain.
    ASSERT_EQ(r.size(), 1u + 2 * 7);  // class 2 left out, the rows close up
    EXPECT_EQ(r[0].text, "記号    from   ～     to");
    EXPECT_NEAR(r[0].mm[1], top(7), 0.01);
    EXPECT_EQ(r[1].command, "AH");  // class 1 pointing right, centred at x0 + rowH
    EXPECT_NEAR((r[1].mm[0] + r[1].mm[2]) / 2, x0 + rowH, 0.01);
    EXPECT_NEAR(r[1].mm[2] - r[1].mm[0], rowH, 0.01);
    EXPECT_NEAR(r[1].mm[1], top(7) - rowH, 0.01);
    // Class 1 prints its lower bound as -22.5, not 337.5.
    EXPECT_EQ(r[2].text, " -22.5 度 ～   22.5 度");
    EXPECT_NEAR(r[2].mm[0], x0 + 3 * rowH, 0.01);
    EXPECT_EQ(r[4].text, "  67.5 度 ～  112.5 度");  // class 3 on the second row
    // r[3] is class 3's arrow, since class 2 is absent. r[4] is its text.
    EXPECT_NEAR((r[3].mm[1] + r[3].mm[3]) / 2, top(7) - 2 * rowH, 0.01);  // class 3's arrow, upright
  }
}

TEST_F(TerrainMarks, FiveRowsAtBottomLeftEndOnTheFrameEdge) {
  p->Drawing.LegendPosition = 1;
  const char* const symbols[] = {"1", "2", "3", "4", "5"};
  double ax = 0, ay = 0;
  LegendAnchor(*p, g.Imin, g.Imax, g.Jmin, g.Jmax, g.originX, g.originY, g.factor, 0.2, 0.2, ax, ay);
  for (int32_t unit : {1, 2}) {
    kelvaro::PlotWriter w;
    kelvaro::PlotOpenInMemory(w, "t");
    p->Calc.GradientUnit = unit;
    PlotGradientClassLegend(w, *p, g, Bands(5, symbols));
    const std::vector<Record> r = Records(w);
    ASSERT_EQ(r.size(), 6u);
    // With ux = uy = 0.2, the edge is ay - 20. The header stands five rows of 4 mm above it, at
    // ay, and the last row lands on the edge.
    EXPECT_NEAR(r[0].mm[1], ay - 20 + 5 * 4.0, 0.01);  // five rows above the edge a.y - 100 uy
    EXPECT_NEAR(r[5].mm[1], ay - 20, 0.01);
    EXPECT_EQ(r[1].text, unit == 1 ? "  1      0.0 度 ～    1.0 度" : "  1      0.0 ％ ～    1.0 ％");
  }
}

// At position 4, each legend returns 1 and writes no record.
TEST_F(TerrainMarks, NoLegendAtPositionFour) {
  p->Drawing.LegendPosition = 4;
  const char* const symbols[] = {"１"};
  EXPECT_EQ(PlotFlowDirectionLegend(plot, *p, g, EightDirections()), 1);
  EXPECT_EQ(PlotElevationClassLegend(plot, *p, g, Bands(1, symbols)), 1);
  EXPECT_EQ(PlotGradientClassLegend(plot, *p, g, Bands(1, symbols)), 1);
  EXPECT_TRUE(Records(plot).empty());
}

}  // namespace
}  // namespace brasko
