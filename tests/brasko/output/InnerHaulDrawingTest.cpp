// The mesh- and block-internal haul arrows: labels read left to right, "V="
// is a volume, the volume basis of a haul, the centroid marks, and the mesh
// and block drawings' runs.
#include "brasko/output/InnerHaulDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DrawingVolumes.h"
#include "common/PlotWriter.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/PlotRecords.h"
#include "support/VolumeListFixture.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;
using brasko_test::PlotRecordsOf;

class InnerHaulArrows : public ::testing::Test {
 protected:
  void SetUp() override {
    p = brasko_test::DrawingProject();
    p->Calc.Decimals[kDistance] = 1;  // differs from the volume's 2
    m.Reset(kMeshHaulSlots, 10, 8);
    SetMeshHaulSlotTexts(*p, m);
    // Slot 0 carries the "L=" distance label and slot 1 the "V=" volume label. With both on, each
    // arrow writes two VJ records, distance first.
    m.slotTable[0].on = m.slotTable[1].on = 1;
  }

  // Converts grid positions into model coordinates for the cut end (Xc, Yc) and the fill end (Xb,
  // Yb). It is a template so that both MeshInnerHaulRecord and BlockInnerHaulRecord, which share
  // these four fields, can be filled the same way.
  template <class Haul>
  void Ends(Haul& h, double iC, double jC, double iB, double jB) {
    GridToModel(p->Design, iC, jC, h.Xc, h.Yc);
    GridToModel(p->Design, iB, jB, h.Xb, h.Yb);
  }

  // Plots one mesh haul into an in-memory writer and returns the plot text. Tests then pick
  // records out of it by tag: "VJ" for texts and "AH" for arrowheads.
  std::string Arrow(const MeshInnerHaulRecord& h) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    PlotMeshHaulArrow(plot, *p, m, 0, 0, 2, h);
    return plot.MemoryText();
  }

  std::unique_ptr<Project> p;
  LayoutModel m;
};

// 12.345 at the distance's 1 decimal gives "L=12.3", and 7.5 at the volume's 2 gives "V=7.50".
// Switching slot 0 off removes only the distance label, so the volume label moves to index 0.
TEST_F(InnerHaulArrows, DistanceAboveVolumeBelowWithTheirOwnDecimals) {
  MeshInnerHaulRecord h;
  Ends(h, 2, 2, 2, 3);
  h.Distance = 12.345;
  h.Volume = 7.5;
  const auto texts = PlotRecordsOf(Arrow(h), "VJ");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "L=12.3");
  EXPECT_EQ(texts[1].text, "V=7.50");
  EXPECT_EQ(m.slotTable[1].sample, "V=999999.00");  // the preview shows the same decimals
  m.slotTable[0].on = 0;
  const auto fewer = PlotRecordsOf(Arrow(h), "VJ");
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].text, "V=7.50");
}

// 1e17 is printed with every integer digit plus the distance's one decimal. The tie -2.25 becomes
// -2.3, and NaN leaves "V=" with no digits.
TEST_F(InnerHaulArrows, LabelsOfValuesBeyondTheShortWayAreWrittenWhole) {
  // Values the short way of rounding does not print take the long way; the
  // label keeps its prefix and every digit, and the label of a value that is
  // not a number is its prefix alone.
  struct Case {
    double distance, volume;
    const char* l;
    const char* v;
  } cases[] = {
      {1e17, 3e16, "L=100000000000000000.0", "V=30000000000000000.00"},
      {-2.25, std::nan(""), "L=-2.3", "V="},
  };
  for (const Case& c : cases) {
    MeshInnerHaulRecord h;
    Ends(h, 2, 2, 2, 3);
    h.Distance = c.distance;
    h.Volume = c.volume;
    const auto texts = PlotRecordsOf(Arrow(h), "VJ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, c.l);
    EXPECT_EQ(texts[1].text, c.v);
  }
}

// The reversed haul swaps its cut and fill ends. The label records must still match field for
// field, while the first and third fields of the arrowhead record trade places.
TEST_F(InnerHaulArrows, AReversedHaulStillReadsLeftToRight) {
  MeshInnerHaulRecord forward, reversed;
  Ends(forward, 2, 2, 3, 4);
  Ends(reversed, 3, 4, 2, 2);
  const std::string a = Arrow(forward), b = Arrow(reversed);
  EXPECT_EQ(PlotRecordsOf(a, "VJ")[0].f, PlotRecordsOf(b, "VJ")[0].f);
  EXPECT_EQ(PlotRecordsOf(a, "VJ")[1].f, PlotRecordsOf(b, "VJ")[1].f);
  // The arrows themselves point the way the soil moves.
  const auto ha = PlotRecordsOf(a, "AH")[0].f, hb = PlotRecordsOf(b, "AH")[0].f;
  EXPECT_EQ(ha[0], hb[2]);
  EXPECT_EQ(ha[2], hb[0]);
}

TEST_F(InnerHaulArrows, BasisConversionCountsAnItemWithoutAfterHaulRateAsZero) {
  // Item rates (after, in-haul): 1 (0.9, 1.2), 2 (1.15, 1.3), 3 (0, 1.5).
  MeshInnerHaulRecord h;
  h.ItemVolume[1] = 9;
  h.ItemVolume[2] = 11.5;
  h.ItemVolume[3] = 4;
  h.ItemVolume[18] = 1.9;  // fill: after-haul rate 0.95
  h.Volume = h.ItemVolume[15] = 24.5;
  struct Case {
    int32_t basis;
    double volume, fill;
  };
  // Basis 1 keeps the stored 24.5. Basis 0 divides each item by its after-haul rate: 9/0.9 +
  // 11.5/1.15 = 20, and item 3, whose rate is 0, counts 0 instead of being divided. The fill
  // 1.9/0.95 = 2 goes to ItemVolume[19]. Basis 2 then applies the in-haul rates: 10×1.2 + 10×1.3 =
  // 25, with the fill becoming 2.1.
  for (const Case& c : {Case{1, 24.5, 0}, Case{0, 20, 2}, Case{2, 25, 2.1}}) {
    const MeshInnerHaulRecord r = HaulOnBasis(*p, h, c.basis);
    EXPECT_DOUBLE_EQ(r.Volume, c.volume) << c.basis;
    if (c.basis != 1) {
      EXPECT_DOUBLE_EQ(r.ItemVolume[19], c.fill) << c.basis;
      EXPECT_EQ(r.ItemVolume[3], 0.0);
    }
  }
}

// The run labels a haul with its volume on the drawing's basis, as
// HaulOnBasis gives it, on every basis.
TEST_F(InnerHaulArrows, RunLabelsTheVolumeOnTheDrawingsBasis) {
  // Builds one mesh at (2, 2) in section 1 with one haul inside it, so every run has exactly one
  // arrow to label.
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingSection(*p, 1);
  MeshRecord mesh;
  mesh.I = 2;
  mesh.J = 2;
  mesh.Section = 1;
  ASSERT_GE(PutMesh(*p, mesh), 0);
  p->MeshAfterHaulTable = p->MeshGroundTable;
  MeshInnerHaulRecord h;
  h.I = 2, h.J = 2, h.Section = 1;
  Ends(h, 2.2, 2.2, 2.8, 2.8);
  h.Distance = 8.49;
  h.ItemVolume[1] = 9.125;
  h.ItemVolume[2] = 11.5;
  h.ItemVolume[3] = 4;
  h.ItemVolume[14] = 0.333;
  h.ItemVolume[18] = 1.9;
  h.Volume = h.ItemVolume[15] = 24.958;
  p->MeshInnerHaulTable[0] = h;
  p->MeshInnerHaulCount = 1;
  for (int32_t basis : {0, 1, 2}) {
    MeshHaulDrawChoice c;
    c.meshLines = 1;
    c.basis = basis;
    // Each basis gets a fresh folder and platform doubles, so every run writes its own
    // pdata000.PLT.
    brasko_test::TempFolder dir;
    platform_test::PlatformDoubles doubles;
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    ASSERT_EQ(RunDrawing(*p, files, MeshInnerHaulRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted) << basis;
    const std::string file = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
    // The expected label comes from HaulOnBasis and FormatValue themselves, so the run and the
    // conversion must agree on every basis.
    const std::string want = "V=" + FormatValue(*p, HaulOnBasis(*p, h, basis).Volume, kVolume);
    bool found = false;
    // The volume label may be any of the file's VJ records, so it is searched for instead of
    // indexed.
    for (const auto& t : PlotRecordsOf(file, "VJ")) found = found || t.text == want;
    EXPECT_TRUE(found) << basis << " " << want;
  }
}

// Block arrows read their labels from slots 3 and 4, not 0 and 1, so the model is reset to five
// slots and only those two are switched on.
TEST_F(InnerHaulArrows, BlockArrowCountsInPerCentOfABlockAndReadsSlotsThreeAndFour) {
  m.Reset(5, 10, 8);
  m.slotTable[3].on = 1;
  m.slotTable[4].on = 1;
  BlockInnerHaulRecord h;
  Ends(h, 2, 2, 2, 4);
  h.Distance = 20;
  h.Volume = 3;
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  PlotBlockHaulArrow(plot, *p, m, 0, 0, 2, h);
  const auto texts = PlotRecordsOf(plot.MemoryText(), "VJ");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "L=20.0");
  EXPECT_EQ(texts[1].text, "V=3.00");
  // 1 % of a 2-mesh block of 10 m at 1:500 is 0.4 mm: height 4 mm.
  EXPECT_EQ(texts[0].f[2], 400);
  // Both the label's text height (third field) and the arrowhead size (fifth field) are 400
  // hundredths, the same 4 mm.
  EXPECT_EQ(PlotRecordsOf(plot.MemoryText(), "AH")[0].f[4], 400);
}

TEST_F(InnerHaulArrows, CentroidMarksOnlyAboveTheThreshold) {
  struct Case {
    double cut, fill;
    std::vector<double> marks;
  };
  // A total of 0.0001 is too small for a mark; 1 is enough. The fourth field tells the cut mark
  // (22) from the fill mark (12), and cut comes before fill when both are drawn.
  for (const Case& c : {Case{1, 1, {22, 12}}, Case{0.0001, 1, {12}}, Case{1, 0.0001, {22}}, Case{0, 0, {}}}) {
    MeshRecord r;
    r.CutTotal = c.cut;
    r.FillTotal = c.fill;
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    PlotMeshCentroids(plot, *p, m, 0, 0, 2, r);
    std::vector<double> marks;
    for (const auto& rec : PlotRecordsOf(plot.MemoryText(), "AP")) marks.push_back(rec.f[3]);
    EXPECT_EQ(marks, c.marks) << c.cut << " " << c.fill;
  }
}

// Section 1 gets no mesh, so the run must skip it. Section 2 holds two meshes and three hauls, one
// of which lies at (7, 7), outside the 3 × 3 frame.
TEST_F(InnerHaulArrows, RunSkipsASectionWithoutMeshesAndDrawsHaulsInsideTheFrame) {
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingSection(*p, 1);
  brasko_test::AddDrawingSection(*p, 2);
  MeshRecord mesh;
  mesh.I = 2;
  mesh.J = 2;
  mesh.Section = 2;
  mesh.CutTotal = 5;
  mesh.FillTotal = 3;
  GridToModel(p->Design, 2.2, 2.2, mesh.Xc, mesh.Yc);
  GridToModel(p->Design, 2.8, 2.8, mesh.Xb, mesh.Yb);
  ASSERT_GE(PutMesh(*p, mesh), 0);
  mesh.I = 3;
  mesh.J = 3;
  mesh.FillTotal = 4;
  GridToModel(p->Design, 3.7, 3.3, mesh.Xc, mesh.Yc);
  GridToModel(p->Design, 3.3, 3.7, mesh.Xb, mesh.Yb);
  ASSERT_GE(PutMesh(*p, mesh), 0);
  p->MeshAfterHaulTable = p->MeshGroundTable;
  MeshInnerHaulRecord in, reversed, out;
  in.I = 2, in.J = 2, in.Section = 2;
  Ends(in, 2.2, 2.2, 2.8, 2.8);
  in.Distance = 8.49;
  in.Volume = 12.5;
  reversed.I = 3, reversed.J = 3, reversed.Section = 2;
  Ends(reversed, 3.7, 3.3, 3.3, 3.7);  // its fill end lies left of its cut end
  reversed.Distance = 5.66;
  reversed.Volume = 3.25;
  out.I = 7, out.J = 7, out.Section = 2;
  Ends(out, 7.2, 7.2, 7.8, 7.8);
  p->MeshInnerHaulTable[0] = in;
  // The outside haul sits between the two inside ones, so the run has to skip a middle record
  // rather than stop at the first miss.
  p->MeshInnerHaulTable[1] = out;
  p->MeshInnerHaulTable[2] = reversed;
  p->MeshInnerHaulCount = 3;
  MeshHaulDrawChoice c;
  c.meshLines = 1;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, MeshInnerHaulRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  EXPECT_FALSE(fs::exists(dir.path() + "pdata001.PLT"));  // section 1 has no mesh: no file
  const std::string file = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
  EXPECT_NE(file.find("-  2"), std::string::npos);
  EXPECT_EQ(PlotRecordsOf(file, "AH").size(), 2u + 1u);  // the two hauls inside and the legend
  brasko_test::ExpectPlotGolden(file, "mtdraw.PLT");
}

// Blocks 7 (cells 1..2 × 1..2) in section 1 and 9 (cells 7..8, outside the
// frame); hauls inside block 7, one reversed, one of block 9 and one of
// section 2 within block 7's cells.
TEST(BlockInnerHaulRun, LabelsAndArrowsOfTheBlocksWhollyInsideTheFrame) {
  // Block 7 sits inside the frame and block 9 outside it. Both tables that the run may read get
  // the same centroid ends for block 7, at index 0.
  auto p = brasko_test::DrawingProject();
  p->Calc.Decimals[kDistance] = 1;
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingSection(*p, 1);
  brasko_test::PutListBlock(*p, 7, 1, {1, 1, 2, 2}, {{1, 120.0}, {18, 40.0}}, {{1, 130.0}, {18, 40.0}}, {{18, 1.0}});
  brasko_test::PutListBlock(*p, 9, 1, {7, 7, 8, 8}, {{1, 50.0}}, {{1, 55.0}}, {{1, 1.0}});
  for (auto* t : {&p->BlockGroundTable, &p->BlockConvertedTable}) {
    GridToModel(p->Design, 1.4, 1.3, (*t)[0].Xc, (*t)[0].Yc);
    GridToModel(p->Design, 2.6, 2.7, (*t)[0].Xb, (*t)[0].Yb);
  }
  // Appends a block-internal haul covering cells i0..i0+1 in both directions. Its volume is
  // entered as item 1 and as the total, and the post-increment keeps BlockInnerHaulCount equal to
  // the rows filled.
  auto haul = [&](int32_t number, int32_t section, int32_t i0, double iC, double jC, double iB, double jB,
                  double volume) {
    BlockInnerHaulRecord h;
    h.BlockNumber = number;
    h.Section = section;
    h.Imin = h.Jmin = i0;
    h.Imax = h.Jmax = i0 + 1;
    GridToModel(p->Design, iC, jC, h.Xc, h.Yc);
    GridToModel(p->Design, iB, jB, h.Xb, h.Yb);
    h.Volume = h.ItemVolume[1] = h.ItemVolume[15] = volume;
    h.Distance = 12.34;
    p->BlockInnerHaulTable[static_cast<std::size_t>(p->BlockInnerHaulCount++)] = h;
  };
  haul(7, 1, 1, 1.4, 1.3, 2.6, 2.7, 25.5);
  haul(7, 1, 1, 2.5, 1.2, 1.3, 2.4, 3.25);  // reversed: the fill end lies left
  haul(9, 1, 7, 7.2, 7.2, 7.8, 7.8, 9.0);   // outside the frame
  haul(7, 2, 1, 1.2, 1.2, 1.8, 1.8, 4.0);   // another section
  LayoutModel m;
  m.Reset(kBlockHaulSlots, 10, 8);
  SetBlockHaulSlotTexts(*p, m);
  // Every block slot is switched on and placed 15 apart down one column. ApplyWidths then runs
  // before the headings and samples are checked.
  for (int i = 0; i < kBlockHaulSlots; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 20 + 15 * i;
  }
  m.ApplyWidths();
  EXPECT_EQ(m.slotTable[0].heading, "(B.NO)");
  // The sample distance "L=99.0" keeps the 1 decimal set above, while the volume sample keeps 2.
  EXPECT_EQ(m.slotTable[3].sample, "L=99.0");
  EXPECT_EQ(m.slotTable[4].sample, "V=999999.00");
  MeshHaulDrawChoice c;
  c.blockLines = 1;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, BlockInnerHaulRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  const std::string file = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
  // rfind(..., 0) == 0 checks that the file starts with this heading.
  EXPECT_EQ(file.rfind(platform::ToCp932("ブロック内運土-  1工区 [  1枠]"), 0), 0u);
  EXPECT_NE(file.find("(   7)"), std::string::npos);
  EXPECT_EQ(file.find("(   9)"), std::string::npos);
  EXPECT_NE(file.find("130.00"), std::string::npos);  // 換算: the converted cut total
  EXPECT_NE(file.find("V=25.50"), std::string::npos);
  EXPECT_NE(file.find("V=3.25"), std::string::npos);
  // 9.00 belongs to block 9, which lies outside the frame, and 4.00 to the section-2 haul. Neither
  // may appear in the section-1 drawing.
  EXPECT_EQ(file.find("V=9.00"), std::string::npos);
  EXPECT_EQ(file.find("V=4.00"), std::string::npos);
  EXPECT_EQ(PlotRecordsOf(file, "AH").size(), 2u + 1u);  // the two hauls inside and the legend
  brasko_test::ExpectPlotGolden(file, "btdraw.PLT");
}

}  // namespace
}  // namespace brasko
