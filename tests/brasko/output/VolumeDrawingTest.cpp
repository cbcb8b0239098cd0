// The block and mesh volume drawings: golden plot files of a small project,
// the volume conversion by basis and stage, what a slot writes, and which
// blocks and meshes a frame holds.
#include "brasko/output/VolumeDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/Rounding.h"
#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;

fs::path GoldenPlot(const std::string& name) { return fs::path(KELVARO_TEST_DATA) / "plot" / name; }

// The file equals its golden copy (KELVARO_UPDATE_GOLDEN=1 writes the copy).
void ExpectGolden(const std::string& written, const std::string& name) {
  const char* update = std::getenv("KELVARO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(GoldenPlot(""));
    brasko_test::WriteWholeFile(GoldenPlot(name).string(), written);
    return;
  }
  EXPECT_EQ(written, brasko_test::ReadWholeFile(GoldenPlot(name).string())) << name;
}

// Blocks 7 (section 0 ... cells 1..2 × 1..2), 8 (section 2, cells 3..4 × 1..2)
// and 9 (section 2, cells 5..6: beyond the frame over cells 1..4).
void PutDrawingBlocks(Project& p) {
  brasko_test::PutListBlock(p, 7, 0, {1, 1, 2, 2}, {{1, 10.0}, {2, 4.37}, {3, 2.0}}, {{1, 9.0}, {2, 5.03}, {3, 2.0}},
                            {{1, 9.0}, {2, 5.03}, {3, 2.0}});
  brasko_test::PutListBlock(p, 8, 2, {3, 1, 4, 2}, {{1, 7.78}, {18, 2.0}}, {{1, 7.0}, {18, 1.9}},
                            {{1, 5.12}, {18, 0.02}});
  brasko_test::PutListBlock(p, 9, 2, {4, 3, 5, 4}, {{18, 8.0}}, {{18, 7.6}}, {{18, 7.6}});
}

// Slots stacked down the middle of the cell, the usual boxes ticked.
void VolumeLayout(const Project& p, LayoutModel& m, int slots, bool block) {
  m.Reset(slots, 10, 8);
  if (block)
    SetBlockVolumeSlotTexts(p, m);
  else
    SetMeshVolumeSlotTexts(p, m);
  for (int i = 0; i < slots; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].x = 50;
    m.slotTable[static_cast<std::size_t>(i)].y = 5 * i;
  }
  for (int i : {0, 1, 13, 16, 17}) m.slotTable[static_cast<std::size_t>(i)].on = 1;
  m.slotTable[static_cast<std::size_t>(slots - 1)].on = 1;  // 面積
  if (block) m.slotTable[18].on = 1;                          // (B.NO)
}

std::string RunToMemory(const Project& p, const DrawingRunPlan& runPlan, int frame, int32_t section) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  DrawingPass pass;
  pass.frame = frame;
  pass.section = section;
  EXPECT_EQ(PlotFrameBase(plot, p, frame, runPlan.gridLines, runPlan.meshLines, runPlan.blockLines, pass.geometry, section), 0);
  pass.cells = FrameCellRange(pass.geometry);
  runPlan.layers(plot, pass);
  return plot.MemoryText();
}

class VolumeDrawingGolden : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(VolumeDrawingGolden, BlockDrawingOfEachBasisAndStage) {
  const auto [stage, basis] = GetParam();
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  brasko_test::AddDrawingSection(*p, 2);
  PutDrawingBlocks(*p);
  LayoutModel m;
  VolumeLayout(*p, m, 21, true);
  VolumeDrawChoice c;
  c.stage = stage;
  c.basis = basis;
  c.blockLines = 1;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  // One file for section 2 (block 8 in, block 9 beyond the frame; block 7 of
  // section 0 in no section's file).
  ASSERT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  ExpectGolden(brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT"),
               "bvdraw_stage" + std::to_string(stage) + "_basis" + std::to_string(basis) + ".PLT");
  // Without sections every live block inside is drawn: 7 and 8.
  p->SectionCount = 0;
  const std::string all = RunToMemory(*p, BlockVolumeRunPlan(*p, m, c), 0, -1);
  EXPECT_NE(all.find("(   7)"), std::string::npos);
  EXPECT_NE(all.find("(   8)"), std::string::npos);
  EXPECT_EQ(all.find("(   9)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BasisByStage, VolumeDrawingGolden,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 0},
                                           std::pair{1, 1}, std::pair{1, 2}));

TEST(VolumeDrawing, EveryBoxUntickedWritesBaseBoundariesEmptyLegendAndEnd) {
  auto p = brasko_test::DrawingProject();
  brasko_test::AddDrawingFrame(*p, 3, 3);
  PutDrawingBlocks(*p);
  LayoutModel m;
  VolumeLayout(*p, m, 21, true);
  for (LayoutSlot& s : m.slotTable) s.on = 0;
  VolumeDrawChoice c;
  c.blockLines = 1;
  c.sectionBoundaries = true;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  const std::string text = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
  ExpectGolden(text, "bvdraw_unticked.PLT");
  EXPECT_TRUE(text.ends_with("PL0,0,999\r\n"));
  // The blocks add nothing: the file is that of a project without blocks.
  p->BlockCount = 0;
  ASSERT_EQ(RunDrawing(*p, files, BlockVolumeRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  EXPECT_EQ(brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT"), text);
}

TEST(VolumeDrawing, MeshDrawingSkipsAMeshPartlyOutsideTheFrame) {
  auto p = brasko_test::DrawingProject();
  // A frame centred between grid lines: snapped, its cells are 1..4; the
  // mesh (5, 2) reaches past its edge.
  brasko_test::AddDrawingFrame(*p, 3.4, 3.4);
  brasko_test::PutListMesh(*p, 2, 2, 0, {{1, 7.78}, {18, 2.0}}, {{1, 7.0}, {18, 1.9}}, {{1, 5.12}, {18, 0.02}});
  brasko_test::PutListMesh(*p, 4, 4, 0, {{12, 1.25}}, {{12, 1.25}}, {{12, 1.25}});
  brasko_test::PutListMesh(*p, 5, 2, 0, {{1, 99.0}}, {{1, 99.0}}, {{1, 99.0}});
  LayoutModel m;
  VolumeLayout(*p, m, 20, false);
  m.slotTable[11].on = 1;  // 表 土 厚
  VolumeDrawChoice c;
  c.meshLines = 1;
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  ASSERT_EQ(RunDrawing(*p, files, MeshVolumeRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
  const std::string text = brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
  ExpectGolden(text, "mvdraw_partly_outside.PLT");
  EXPECT_EQ(text.find("99.00"), std::string::npos);
  EXPECT_NE(text.find("1.25"), std::string::npos);
}

TEST(VolumeDrawing, ConversionByBasisAndStage) {
  auto p = brasko_test::DrawingProject();
  PutDrawingBlocks(*p);
  const BlockRecord& stored = p->BlockConvertedTable[0];
  // Converted before the haul: as stored, the totals included.
  const BlockRecord conv = BlockForDrawing(*p, 0, kBeforeInnerHaul, kConvertedBasis);
  for (int i = 0; i < kSoilItemSlots; ++i) EXPECT_EQ(conv.Volume[i], stored.Volume[i]) << i;
  EXPECT_EQ(conv.CutTotal, stored.CutTotal);
  // In transit before the haul: ground × in-haul rate, totals summed again.
  const BlockRecord transit = BlockForDrawing(*p, 0, kBeforeInnerHaul, kInTransitBasis);
  EXPECT_DOUBLE_EQ(transit.Volume[1], 12.0);   // 10 × 1.2
  EXPECT_DOUBLE_EQ(transit.Volume[2], 5.68);   // 4.37 × 1.3 = 5.681
  EXPECT_DOUBLE_EQ(transit.Volume[3], 3.0);    // 2 × 1.5
  EXPECT_DOUBLE_EQ(transit.Volume[15], 20.68);
  EXPECT_DOUBLE_EQ(transit.CutTotal, 20.68);
  // Ground after the haul: a rate of 0 gives 0.
  const BlockRecord ground = BlockForDrawing(*p, 0, kAfterInnerHaul, kGroundBasis);
  EXPECT_DOUBLE_EQ(ground.Volume[1], 10.0);  // 9 / 0.9
  EXPECT_DOUBLE_EQ(ground.Volume[2], 4.37);  // 5.03 / 1.15 = 4.3739
  EXPECT_EQ(ground.Volume[3], 0.0);
  EXPECT_DOUBLE_EQ(ground.Volume[15], 14.37);
  EXPECT_DOUBLE_EQ(ground.FillTotal, 0.0);
  // In transit after the haul: / after × in-haul.
  const BlockRecord after = BlockForDrawing(*p, 1, kAfterInnerHaul, kInTransitBasis);
  EXPECT_DOUBLE_EQ(after.Volume[18], 0.02);  // 0.02 / 0.95 × 1.05 = 0.0221
  EXPECT_DOUBLE_EQ(after.Volume[1], 6.83);   // 5.12 / 0.9 × 1.2 = 6.8267
}

TEST(VolumeDrawing, SlotTexts) {
  auto p = brasko_test::DrawingProject();
  BlockRecord b;
  b.BlockNumber = 7;
  b.Volume[1] = 3.456;
  b.Volume[15] = 10.0;
  b.Volume[19] = 12.5;
  b.Area = 400.0;
  EXPECT_EQ(BlockSlotText(*p, b, 18), "(   7)");
  EXPECT_EQ(BlockSlotText(*p, b, 0), "3.46");
  EXPECT_EQ(BlockSlotText(*p, b, 13), "10.00");
  EXPECT_EQ(BlockSlotText(*p, b, 19), "-2.50");
  EXPECT_EQ(BlockSlotText(*p, b, 20), "400.00");
  MeshRecord r;
  r.Volume[15] = 1.0;
  r.Volume[19] = 0.25;
  r.Area = 99.5;
  EXPECT_EQ(MeshSlotText(*p, r, 18), "0.75");
  EXPECT_EQ(MeshSlotText(*p, r, 19), "99.50");
  LayoutModel m;
  m.Reset(21, 10, 8);
  SetBlockVolumeSlotTexts(*p, m);
  EXPECT_EQ(platform::ToUtf8(m.slotTable[0].heading), "土　　砂");
  EXPECT_EQ(m.slotTable[18].heading, "(B.NO)");
  EXPECT_EQ(m.slotTable[18].sample, "(9999)");
  EXPECT_EQ(m.slotTable[13].sample, "999999.00");
  EXPECT_EQ(platform::ToUtf8(m.slotTable[20].heading), "面　　積");
}

TEST(VolumeDrawing, BlockValuesRightAlignedInTheirFieldFromTheBlocksCorner) {
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  m.Reset(21, 10, 8);
  m.slotTable[18].on = 1;
  m.slotTable[18].x = 50;
  m.slotTable[18].y = 20;
  BlockRecord b;
  b.BlockNumber = 7;
  b.Imin = b.Jmin = 1;
  b.Imax = b.Jmax = 2;
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  // Factor 2 mm/m, meshes 10 m: ux = uy = 0.2 mm, a block of 2 × 2 meshes
  // makes them 0.4 mm. cw = 4, field = 8 × 4 / 2 = 16, "(   7)" is 6 bytes.
  PlotBlockValues(plot, *p, m, 0, 0, 2.0, b);
  double px, py;
  GridToPlotByAxes(*p, 1, 1, 0, 0, 2.0, 0.2, 0.2, px, py);
  const double x = px + 50 * 0.4 + 8 - 12, y = py - 20 * 0.4 - 2;
  std::string xs, ys;
  kelvaro::FormatHundredths(x, xs);
  kelvaro::FormatHundredths(y, ys);
  EXPECT_NE(plot.MemoryText().find("VJ" + xs + "," + ys + ",400,400,0,0,(   7)"), std::string::npos)
      << plot.MemoryText();
}

// Records written with one pen kept from record to record: the same bytes
// as each with a pen of its own, through rows of blocks, values of several
// lengths, a change of scale (a new style) and a place that is not a
// number (the drawing refused as without the pen).
TEST(VolumeDrawing, ValuesWithAKeptPenAsWithout) {
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  m.Reset(21, 10, 8);
  for (int i = 0; i < 21; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = i % 4 != 2;
    m.slotTable[static_cast<std::size_t>(i)].x = i % 3 ? 50 : 10;
    m.slotTable[static_cast<std::size_t>(i)].y = 5 * (i % 11);
  }
  struct Record {
    int32_t i, j;
    double factor, originX;
  };
  const double nan = std::nan("");
  const std::vector<std::vector<Record>> runs = {
      {{1, 1, 2, 0}, {1, 3, 2, 0}, {1, 5, 2, 0}, {3, 1, 2, 0}, {3, 3, 2, 0}},
      {{1, 1, 2, 0}, {1, 3, 1, 0}, {1, 5, 1, 0}, {1, 7, 2, 0}},
      {{1, 1, 2, 0}, {1, 3, 2, nan}, {1, 5, 2, 0}},
  };
  for (std::size_t run = 0; run < runs.size(); ++run) {
    kelvaro::PlotWriter kept, fresh, meshKept, meshFresh;
    for (kelvaro::PlotWriter* w : {&kept, &fresh, &meshKept, &meshFresh}) kelvaro::PlotOpenInMemory(*w, "t");
    ValuePen pen, meshPen;
    int n = 0;
    for (const Record& r : runs[run]) {
      BlockRecord b;
      b.BlockNumber = 7 + n;
      b.Imin = r.i, b.Jmin = r.j, b.Imax = r.i + 1, b.Jmax = r.j + 1;
      MeshRecord mesh;
      mesh.I = r.i, mesh.J = r.j;
      for (int k = 0; k < kSoilItemSlots; ++k) {
        b.Volume[k] = mesh.Volume[k] = (k % 3 == 0 ? 12345.678 : k % 3 == 1 ? -2.5 : 0.125) * (n + 1);
      }
      b.Area = mesh.Area = 100.0 * (n + 1);
      PlotBlockValues(kept, *p, m, r.originX, 0, r.factor, b, pen);
      PlotBlockValues(fresh, *p, m, r.originX, 0, r.factor, b);
      PlotMeshValues(meshKept, *p, m, r.originX, 0, r.factor, mesh, meshPen);
      PlotMeshValues(meshFresh, *p, m, r.originX, 0, r.factor, mesh);
      ++n;
    }
    EXPECT_GT(fresh.MemoryText().size(), 500u);
    EXPECT_TRUE(kept.MemoryText() == fresh.MemoryText()) << run;
    EXPECT_EQ(kept.Failed(), fresh.Failed()) << run;
    EXPECT_EQ(kept.Error(), fresh.Error()) << run;
    EXPECT_TRUE(meshKept.MemoryText() == meshFresh.MemoryText()) << run;
    EXPECT_EQ(meshKept.Failed(), meshFresh.Failed()) << run;
  }
}

}  // namespace
}  // namespace brasko
