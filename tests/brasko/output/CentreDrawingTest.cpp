// The block and mesh centre drawings: what a slot prints, the centroid
// marks, which meshes a section pass holds, and golden plot files.
#include "brasko/output/CentreDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <vector>
#include <tuple>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "brasko/model/Coordinates.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/GoldenPlot.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

// Centroids at the grid positions (ci, cj) and (fi, fj) in every table.
template <class Rec>
void PlaceCentroids(const Project& p, Rec& r, double ci, double cj, double fi, double fj) {
  GridToModel(p.Design, ci, cj, r.Xc, r.Yc);
  GridToModel(p.Design, fi, fj, r.Xb, r.Yb);
}

void CentreLayout(const Project& p, LayoutModel& m, bool block) {
  m.Reset(kCentreSlots, 10, 8);
  if (block)
    SetBlockCentreSlotTexts(p, m);
  else
    SetMeshCentreSlotTexts(p, m);
  for (int i = 0; i < kCentreSlots; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 20 + 15 * i;
  }
  m.ApplyWidths();
}

// Blocks 7 (cells 1..2 × 1..2, cut and fill) and 8 (cells 3..4 × 1..2, cut
// of 0.00005: texts, no mark) in section 1; meshes in section 1 only.
std::unique_ptr<Project> CentreProject() {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  for (int32_t b : {7, 8}) {
    const int32_t i0 = b == 7 ? 1 : 3;
    const int32_t slot = brasko_test::PutListBlock(*p, b, 1, {i0, 1, i0 + 1, 2},
                                                   {{1, b == 7 ? 120.0 : 0.00005}, {18, 40.0}},
                                                   {{1, b == 7 ? 130.0 : 0.00005}, {18, 40.0}}, {{18, 1.0}});
    for (auto* t : {&p->BlockGroundTable, &p->BlockConvertedTable})
      PlaceCentroids(*p, (*t)[static_cast<std::size_t>(slot)], i0 + 0.7, 1.6, i0 + 1.2, 2.4);
  }
  for (int32_t i : {2, 3}) {
    const int32_t slot = i == 2 ? brasko_test::PutListMesh(*p, 2, 3, 1, {{1, 12.0}, {18, 3.0}}, {{1, 13.0}, {18, 3.0}},
                                                           {{1, 1.0}})
                                : brasko_test::PutListMesh(*p, 3, 3, 1, {{1, 0.00005}}, {{1, 0.00005}}, {{1, 1.0}});
    for (auto* t : {&p->MeshGroundTable, &p->MeshConvertedTable})
      PlaceCentroids(*p, (*t)[static_cast<std::size_t>(slot)], i + 0.3, 3.3, i + 0.7, 3.8);
  }
  brasko_test::AddDrawingSection(*p, 1);
  brasko_test::AddDrawingSection(*p, 2);
  return p;
}

TEST(CentreSlots, NumbersAndTotals) {
  auto p = brasko_test::DrawingProject();
  BlockRecord b;
  b.BlockNumber = 7;
  b.CutTotal = 1234.5;
  MeshRecord r;
  r.I = 3;
  r.J = 12;
  r.FillTotal = 8.25;
  EXPECT_EQ(BlockCentreSlotText(*p, b, 0), "(   7)");
  EXPECT_EQ(BlockCentreSlotText(*p, b, 1), "1234.50");
  EXPECT_EQ(MeshCentreSlotText(*p, r, 0), platform::ToCp932("( 3，12)"));
  EXPECT_EQ(MeshCentreSlotText(*p, r, 2), "8.25");
  EXPECT_EQ(MeshCentreSlotText(*p, r, 3), "");
  // The cell's numbers at every width "%2d" gives them.
  for (const auto& [I, J, text] : std::vector<std::tuple<int32_t, int32_t, const char*>>{
           {0, 0, "( 0， 0)"}, {9, 10, "( 9，10)"}, {-1, -10, "(-1，-10)"}, {100, 252, "(100，252)"},
           {INT32_MIN, INT32_MAX, "(-2147483648，2147483647)"}}) {
    r.I = I;
    r.J = J;
    EXPECT_EQ(MeshCentreSlotText(*p, r, 0), platform::ToCp932(text)) << text;
  }
  // The block's number as "%4d" gives it, at every width.
  for (const auto& [number, text] : std::vector<std::pair<int32_t, const char*>>{
           {0, "(   0)"}, {-5, "(  -5)"}, {9999, "(9999)"}, {12345, "(12345)"}, {INT32_MIN, "(-2147483648)"}}) {
    b.BlockNumber = number;
    EXPECT_EQ(BlockCentreSlotText(*p, b, 0), text) << text;
  }
  // Totals beyond the short way of rounding are written whole; one that is
  // not a number leaves its slot empty.
  b.CutTotal = 1e17;
  r.FillTotal = std::nan("");
  EXPECT_EQ(BlockCentreSlotText(*p, b, 1), "100000000000000000.00");
  EXPECT_EQ(MeshCentreSlotText(*p, r, 2), "");
}

TEST(CentreLabels, MarksOnlyAboveTheSmallestTotal) {
  struct Case {
    double cut, fill;
    int cutMarks, fillMarks;
  } cases[] = {{10.0, 5.0, 1, 1}, {0.0001, 0.00011, 0, 1}, {0.00005, 0.0, 0, 0}, {-3.0, 2.0, 0, 1}};
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  CentreLayout(*p, m, false);
  for (const Case& c : cases) {
    MeshRecord r;
    r.I = r.J = 2;
    r.CutTotal = c.cut;
    r.FillTotal = c.fill;
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    PlotMeshCentreLabels(plot, *p, m, 0, 0, 2, r);
    const std::string text = plot.MemoryText();
    EXPECT_EQ(brasko_test::CountOf(text, ",22\r\n"), c.cutMarks) << c.cut;
    EXPECT_EQ(brasko_test::CountOf(text, ",12\r\n"), c.fillMarks) << c.fill;
    EXPECT_EQ(brasko_test::CountOf(text, "VJ"), 3) << c.cut;  // the texts are always written
  }
}

TEST(CentreDrawingGolden, BlockAndMeshSheets) {
  auto p = CentreProject();
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  CentreDrawChoice c;
  c.volumeKind = 1;
  c.blockLines = 1;
  c.sectionBoundaries = false;
  {
    LayoutModel m;
    CentreLayout(*p, m, true);
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    // A file for each section, with or without blocks.
    ASSERT_EQ(RunDrawing(*p, files, BlockCentreRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
    const std::string first = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
    EXPECT_EQ(first.rfind(platform::ToCp932("ブロック中心点-  1工区 [  1枠]"), 0), 0u);
    EXPECT_EQ(brasko_test::CountOf(first, ",22\r\n"), 2);  // block 7 and the legend; block 8 too small
    EXPECT_TRUE(fs::exists(dir.path() + "pdata001.PLT"));
    brasko_test::ExpectGolden(first, "bpdraw.PLT");
  }
  {
    LayoutModel m;
    CentreLayout(*p, m, false);
    c.blockLines = 0;
    c.meshLines = 1;
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    // Section 2 holds no mesh: one file only.
    ASSERT_EQ(RunDrawing(*p, files, MeshCentreRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
    EXPECT_FALSE(fs::exists(dir.path() + "pdata001.PLT"));
    const std::string first = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
    EXPECT_NE(first.find(platform::ToCp932("( 2， 3)")), std::string::npos);
    EXPECT_NE(first.find("13.00"), std::string::npos);  // converted
    brasko_test::ExpectGolden(first, "mpdraw.PLT");
  }
}

}  // namespace
}  // namespace brasko
