// The grid-point height and earth-volume calculation drawings: the range of
// points a frame draws, the cut or fill height, what a slot prints, circles
// and legends, and golden plot files of a small project.
#include "brasko/output/GridPointDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "brasko/model/Rounding.h"
#include "common/PlotWriter.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/GoldenPlot.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

// Runs the frame base into an in-memory plot that is then dropped; only the geometry that
// PlotFrameBase fills in is kept, so the range tests get the same frame edges a real drawing
// would.
PlotFrameGeometry FrameGeometry(const Project& p, int frame) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  PlotFrameGeometry g;
  PlotFrameBase(plot, p, frame, 0, 0, 0, g, -1);
  return g;
}

// One row of the table: the volume formula and grid-axes settings, the edges asked for, and the
// range FramePointRange must give.
struct RangeCase {
  int32_t formula;
  int32_t axes;
  PointEdges edges;
  PointRange want;  // Imin, Imax, Jmin, Jmax, skipI, skipJ
};

// A frame over cells 1..4 × 1..4 of the 9 × 9 grid (its edges at 1 and 5).
TEST(GridPointRange, FormulaAndAxesChooseTheEdgesLeftOut) {
  // The value skipI and skipJ must hold when a row expects no skipped edge.
  constexpr int32_t kNone = INT32_MIN;
  const RangeCase cases[] = {
      {2, kAxesConstruction, PointEdges::kUpperByAxes, {1, 4, 1, 4, kNone, kNone}},
      {2, 2, PointEdges::kUpperByAxes, {2, 5, 1, 4, kNone, kNone}},
      {2, 3, PointEdges::kUpperByAxes, {1, 4, 2, 5, kNone, kNone}},
      {4, 2, PointEdges::kUpperByAxes, {2, 5, 1, 4, kNone, kNone}},
      {5, 2, PointEdges::kUpperByAxes, {1, 4, 1, 4, kNone, kNone}},
      {5, 3, PointEdges::kUpperByAxesAndLower, {1, 4, 1, 4, 1, 1}},
      {3, 3, PointEdges::kUpperByAxesAndLower, {1, 4, 2, 5, 1, 1}},
      {2, 2, PointEdges::kAll, {1, 4, 1, 4, 1, 1}},
      {5, 3, PointEdges::kAll, {1, 4, 1, 4, 1, 1}},
  };
  // Each case builds a fresh project, so the formula and axes of one row never leak into the next.
  for (const RangeCase& c : cases) {
    auto p = brasko_test::DrawingProject();
    p->Calc.VolumeFormula = c.formula;
    p->Design.GridAxes = c.axes;
    brasko_test::AddDrawingFrame(*p, 3, 3);
    PointRange r;
    ASSERT_TRUE(FramePointRange(*p, FrameGeometry(*p, 0), c.edges, r));
    // Names the row in every failure, since all rows share the same six checks.
    const auto row = ::testing::Message() << "formula " << c.formula << " axes " << c.axes << " edges "
                                           << static_cast<int>(c.edges);
    EXPECT_EQ(r.Imin, c.want.Imin) << row;
    EXPECT_EQ(r.Imax, c.want.Imax) << row;
    EXPECT_EQ(r.Jmin, c.want.Jmin) << row;
    EXPECT_EQ(r.Jmax, c.want.Jmax) << row;
    EXPECT_EQ(r.skipI, c.want.skipI) << row;
    EXPECT_EQ(r.skipJ, c.want.skipJ) << row;
  }
}

// With axes 2 the frame's top edge at 3 is counted along I, and with axes 3 along J; point (1,1)
// stays in the range even though the frame starts below the first live row.
TEST(GridPointRange, FrameReachingPastTheLivePointsKeepsTheirFirstRow) {
  for (int32_t axes : {2, 3}) {
    auto p = brasko_test::DrawingProject();
    p->Design.GridAxes = axes;
    brasko_test::AddDrawingFrame(*p, 1, 1);  // edges at -1 and 3: cells -1..2
    PointRange r;
    ASSERT_TRUE(FramePointRange(*p, FrameGeometry(*p, 0), PointEdges::kUpperByAxes, r));
    EXPECT_TRUE(r.Contains(1, 1)) << axes;
    EXPECT_EQ(axes == 2 ? r.Imax : r.Jmax, 3) << axes;
  }
}

TEST(GridPointRange, NoLivePointGivesNoRange) {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  // Deletes all 81 points of the 9 × 9 grid, so no live point is left anywhere.
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) DeleteGridPoint(*p, i, j);
  PointRange r;
  // With no live point, FramePointRange reports failure rather than an empty range, and
  // HasLiveGridPoint gives the same answer for the whole project.
  EXPECT_FALSE(FramePointRange(*p, FrameGeometry(*p, 0), PointEdges::kUpperByAxes, r));
  EXPECT_FALSE(HasLiveGridPoint(*p));
}

// Ground 120.00, plan 118.50, topsoil 0.30 (two height decimals).
class VolumeCalc : public ::testing::Test {
 protected:
  // Items 12 and 16 are put in use and slots 0, 1, 12, 14 and 16 are ticked, so the cut height
  // starts at 120.00 − 118.50 + 0.30 = 1.80.
  void SetUp() override {
    p_ = brasko_test::DrawingProject();
    p_->Calc.Decimals[kHeight] = 2;
    p_->SoilLayers.ItemUsed[12] = 1;
    p_->SoilLayers.ItemUsed[16] = 1;
    m_.Reset(kVolumeCalcSlots, 10, 8);
    SetVolumeCalcSlotTexts(*p_, m_);
    for (int i : {0, 1, 12, 14, 16}) m_.slotTable[static_cast<std::size_t>(i)].on = 1;
    pt_.Value[0] = 118.50;
    pt_.Value[1] = 120.00;
    pt_.Value[12] = 0.30;
  }
  std::string Text(int slot) const { return VolumeCalcSlotText(*p_, m_, pt_, slot); }
  std::string Prefix(int slot) const { return VolumeCalcPrefix(*p_, m_, pt_, slot); }

  std::unique_ptr<Project> p_;
  LayoutModel m_;
  GridPointRecord pt_;
};

TEST_F(VolumeCalc, TickedThicknessesEnterTheCutHeight) {
  EXPECT_EQ(Prefix(16), "C=");
  EXPECT_EQ(Text(16), "1.80");
  m_.slotTable[12].on = 0;
  EXPECT_EQ(Text(16), "1.50");
  // A settlement in use and ticked is taken off; one not in use is not.
  m_.slotTable[12].on = 1;
  pt_.Value[16] = 0.10;
  pt_.Value[17] = 0.05;
  m_.slotTable[15].on = 1;
  EXPECT_EQ(Text(16), "1.70");
}

// Ground 117.00 lies below plan 118.50, so this is fill and the "B=" height is 1.50. Equal heights
// give a zero that still takes the cut prefix "C=".
TEST_F(VolumeCalc, FillGivesBAndEqualHeightsGiveCZero) {
  pt_.Value[1] = 117.00;
  pt_.Value[12] = 0.0;
  EXPECT_EQ(Prefix(16), "B=");
  EXPECT_EQ(Text(16), "1.50");
  pt_.Value[1] = 118.50;
  EXPECT_EQ(Prefix(16), "C=");
  EXPECT_EQ(Text(16), "0.00");
}

// The volume sheet prints 0.00 for an item not in use even when a value is stored, and prints the
// same for slot 2, where nothing is set; each prefix depends only on the slot number, and slot 0
// has none.
TEST_F(VolumeCalc, UnusedItemPrintsZeroAndPrefixesAreFixed) {
  pt_.Value[4] = 117.25;  // 中 硬 岩, not in use
  EXPECT_EQ(Text(4), "0.00");
  EXPECT_EQ(Text(2), "0.00");
  EXPECT_EQ(Text(12), "0.30");
  EXPECT_EQ(Prefix(12), "H=");
  EXPECT_EQ(Prefix(13), "K=");
  EXPECT_EQ(Prefix(14), "F=");
  EXPECT_EQ(Prefix(15), "A=");
  EXPECT_EQ(Prefix(0), "");
  // The height drawing prints what is stored, in use or not.
  EXPECT_EQ(GridPointSlotText(*p_, pt_, 4), "117.25");
  pt_.Value[17] = 0.04;
  EXPECT_EQ(GridPointSlotText(*p_, pt_, 15), "0.04");
}

// PlotFrameBase must run before FrameCellRange, because the pass's cells come from the geometry it
// fills. The returned plot text lets tests count drawing commands.
std::string RunToMemory(const Project& p, const DrawingRunPlan& runPlan) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  DrawingPass pass;
  PlotFrameBase(plot, p, 0, 0, 0, 0, pass.geometry, -1);
  pass.cells = FrameCellRange(pass.geometry);
  runPlan.layers(plot, pass);
  return plot.MemoryText();
}

// Each circle shows up as "GC" in the plot text. Formula 1, or square mode 3, removes both the
// point circles and the legend's circle.
TEST(GridPointDrawing, CirclesOnlyOutsideTheOnePointFormulaAndSquareMode3) {
  struct Case {
    int32_t formula, squareMode;
    int circles;  // 16 points and the legend's
  } cases[] = {{2, 1, 17}, {1, 1, 0}, {2, 3, 0}};
  for (const Case& c : cases) {
    auto p = brasko_test::DrawingProject();
    p->Calc.VolumeFormula = c.formula;
    p->Drawing.GridSquareMode = c.squareMode;
    brasko_test::AddDrawingFrame(*p, 3, 3);
    LayoutModel m;
    m.Reset(kGridPointSlots, 10, 8);
    SetGridPointSlotTexts(*p, m);
    // Ticks slot 0 only, so each point draws something and the count depends just on the formula
    // and square mode.
    m.slotTable[0].on = 1;
    const std::string text = RunToMemory(*p, GridPointRunPlan(*p, m, {}));
    EXPECT_EQ(brasko_test::CountOf(text, "GC"), c.circles) << c.formula << " " << c.squareMode;
  }
}

// The same project and layout are drawn twice, first with formula 1 and then formula 2, so the
// "DL" counts differ only by the legend.
TEST(VolumeCalcDrawing, FormulaOneDrawsNoCirclesAndTheCentreLineLegend) {
  auto p = brasko_test::DrawingProject();
  p->Calc.VolumeFormula = 1;
  brasko_test::AddDrawingFrame(*p, 3, 3);
  LayoutModel m;
  m.Reset(kVolumeCalcSlots, 10, 8);
  SetVolumeCalcSlotTexts(*p, m);
  m.slotTable[16].on = 1;
  const std::string text = RunToMemory(*p, VolumeCalcRunPlan(*p, m, {}));
  EXPECT_EQ(brasko_test::CountOf(text, "GC"), 0);
  p->Calc.VolumeFormula = 2;
  const std::string withCircles = RunToMemory(*p, VolumeCalcRunPlan(*p, m, {}));
  EXPECT_EQ(brasko_test::CountOf(withCircles, "GC"), 17);
  // The legend: six lines (centre lines and square) against four and a circle.
  EXPECT_EQ(brasko_test::CountOf(text, "DL") - brasko_test::CountOf(withCircles, "DL"), 2);
}

// A small project: a rock layer, topsoil and a consolidation settlement in use.
std::unique_ptr<Project> GoldenProject() {
  auto p = brasko_test::DrawingProject();
  p->Calc.Decimals[kHeight] = 2;
  // Items 0, 12 and 17 are put in use before the heights are filled in.
  for (int i : {0, 12, 17}) p->SoilLayers.ItemUsed[i] = 1;
  brasko_test::PutHeightGrid(*p);
  brasko_test::AddDrawingFrame(*p, 3, 3);
  return p;
}

// Ticks the listed slots and stacks them in one column at x 40, in list order rather than slot
// order. For {0, 1, 2, 12, 15}, slot 12 gets y 60 and slot 15 gets y 75.
void StackSlots(LayoutModel& m, std::initializer_list<int> ticked) {
  int row = 0;
  for (int i : ticked) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.on = 1;
    s.x = 40;
    s.y = 15 + 15 * row++;
  }
}

// Each run plots one frame into pdata000.PLT in the same folder, so each file is compared with its
// golden copy right after its own run.
TEST(GridPointDrawingGolden, HeightAndVolumeCalcSheets) {
  auto p = GoldenProject();
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  {
    LayoutModel m;
    m.Reset(kGridPointSlots, 10, 8);
    SetGridPointSlotTexts(*p, m);
    StackSlots(m, {0, 1, 2, 12, 15});
    m.ApplyWidths();
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    ASSERT_EQ(RunDrawing(*p, files, GridPointRunPlan(*p, m, {1, 0, 0})), kelvaro::PlotRunResult::kPlotted);
    brasko_test::ExpectGolden(brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT"), "khdraw.PLT");
  }
  // Form 0 and form 1 each get their own golden file; KhvDrawForm is set before the slot texts are
  // filled in.
  for (int form : {0, 1}) {
    LayoutModel m;
    m.Reset(kVolumeCalcSlots, 10, 8);
    m.KhvDrawForm = form;
    SetVolumeCalcSlotTexts(*p, m);
    StackSlots(m, {0, 1, 12, 15, 16});
    m.ApplyWidths();
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    ASSERT_EQ(RunDrawing(*p, files, VolumeCalcRunPlan(*p, m, {1, 1, 0})), kelvaro::PlotRunResult::kPlotted);
    brasko_test::ExpectGolden(brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT"), "khvdraw_form" + std::to_string(form) + ".PLT");
  }
}

TEST(GridPointDrawingRun, NoLivePointWritesNothingAndStartsNoPlotter) {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) DeleteGridPoint(*p, i, j);
  LayoutModel m;
  m.Reset(kGridPointSlots, 10, 8);
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  // The run must show the nothing-to-plot message exactly once, answered with Ok.
  doubles.messages.Expect(platform::MsgResult::Ok, kelvaro::kNothingToPlotMessage);
  // Besides the result, nothing may reach the folder: no plot file, no DirPath2.inf, and no
  // plotter run.
  EXPECT_EQ(RunDrawing(*p, files, GridPointRunPlan(*p, m, {})), kelvaro::PlotRunResult::kNothingWritten);
  EXPECT_FALSE(fs::exists(dir.path() + "pdata000.PLT"));
  EXPECT_FALSE(fs::exists(dir.path() + "DirPath2.inf"));
  EXPECT_TRUE(doubles.runner.runs().empty());
}

TEST(GridPointDrawingRun, TwoFramesGiveFilesNumberedByFrame) {
  auto p = GoldenProject();
  // A second frame over cells 7.. adds a second sheet; files are numbered from 000 by frame.
  brasko_test::AddDrawingFrame(*p, 7, 7);
  LayoutModel m;
  m.Reset(kGridPointSlots, 10, 8);
  SetGridPointSlotTexts(*p, m);
  StackSlots(m, {0});
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, GridPointRunPlan(*p, m, {1, 0, 0})), kelvaro::PlotRunResult::kPlotted);
  EXPECT_TRUE(fs::exists(dir.path() + "pdata000.PLT"));
  EXPECT_TRUE(fs::exists(dir.path() + "pdata001.PLT"));
  // The second file must hold the CP932 bytes of the title string given here, which carries that
  // sheet's number.
  EXPECT_NE(brasko_test::ReadWholeFile(dir.path() + "pdata001.PLT").find(platform::ToCp932("格子点標高図 [  2枚目]")),
            std::string::npos);
}

}  // namespace
}  // namespace brasko
