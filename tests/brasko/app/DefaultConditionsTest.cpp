// The conditions a new project starts from (the template's contents): they
// must pass the checks the calculations make and hold what the condition
// dialogs force.
#include "brasko/model/DefaultConditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "support/FileTestSupport.h"
#include "support/RecordingWindow.h"
#include "brasko/io/ConditionCodec.h"
#include "common/FileLocations.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/CentreDrawSettings.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

TEST(DefaultConditions, PassTheCalculationChecksAndTheDialogsFixedEntries) {
  Project p;
  DefaultConditions(p);
  EXPECT_EQ(CheckMeshWidths(p.Design), "");
  EXPECT_EQ(CheckBlockPitches(p.Design), "");
  EXPECT_EQ(CheckClassTables(p.Classes), "");
  EXPECT_GE(p.Calc.VolumeFormula, 1);
  EXPECT_LE(p.Calc.VolumeFormula, 4);  // a formula the mesh calculation runs
  const SoilLayerConditions& s = p.SoilLayers;
  EXPECT_EQ(platform::ToUtf8(s.ItemName[0]), "計 画 高");
  EXPECT_EQ(platform::ToUtf8(s.ItemName[15]), "切 土 計");
  EXPECT_EQ(platform::ToUtf8(s.ItemName[19]), "盛 土 計");
  for (int code : {0, 1, 15, 18, 19}) {
    EXPECT_EQ(s.ItemUsed[code], 1) << code;
    EXPECT_EQ(s.InputMethod[code], 1) << code;
  }
  for (int code : {0, 15, 19}) EXPECT_EQ(s.ChangeRateAfterHaul[code], 1.0) << code;
  for (int code : {0, 15, 18, 19}) EXPECT_EQ(s.ChangeRateInHaul[code], 1.0) << code;
  for (int code = 1; code <= 18; ++code) {
    if (code == 14 || code == 15) continue;
    EXPECT_EQ(platform::ToCp932(platform::ToUtf8(s.ItemName[code])).size(), 8u) << "name of " << code;
    EXPECT_GT(s.ChangeRateAfterHaul[code], 0.0) << code;
  }
  // The contour settings are ones the engine accepts: an index interval
  // that is a whole multiple of the interval.
  for (const ContourSettings& c : p.ContourSettings) {
    EXPECT_GE(c.Interval, 0.1);
    const double n = c.IndexInterval / c.Interval;
    EXPECT_EQ(n, static_cast<int>(n));
  }
  EXPECT_EQ(p.DialogSettings.BvDrawSettings.I32(384), 10);
  EXPECT_EQ(p.DialogSettings.BvDrawSettings.I32(388), 8);
  EXPECT_EQ(p.DialogSettings.BvDrawSettings.I32(408), 1);
  EXPECT_EQ(p.DialogSettings.KhcbDrawSettings.Word(0), 15);
  EXPECT_EQ(p.DialogSettings.AtTableSettings.F64(140), 2.5);
}

// The volume drawings start readable: every slot at its own place, the
// block number and the totals inside the cell, one text height apart.
TEST(DefaultConditions, VolumeDrawingLabelsStackedInTheCell) {
  Project p;
  DefaultConditions(p);
  struct Case {
    const OptionBlock<412>* block;
    int slots;
    std::vector<int> insideCell;
  };
  for (const Case& c : {Case{&p.DialogSettings.BvDrawSettings, 21, {18, 13, 17, 16, 0}},
                        Case{&p.DialogSettings.MvDrawSettings, 20, {13, 17, 16, 0}}}) {
    std::set<int> ys;
    for (int i = 0; i < c.slots; ++i) {
      EXPECT_EQ(c.block->I32(128 + 4 * static_cast<std::size_t>(i)), 50) << i;
      ys.insert(c.block->I32(256 + 4 * static_cast<std::size_t>(i)));
    }
    EXPECT_EQ(static_cast<int>(ys.size()), c.slots);
    EXPECT_GE(*std::next(ys.begin()) - *ys.begin(), c.block->I32(384));  // a text height apart
    for (int i : c.insideCell) {
      const int32_t y = c.block->I32(256 + 4 * static_cast<std::size_t>(i));
      EXPECT_TRUE(y > 0 && y < 100) << i;
    }
  }
}

TEST(DefaultConditions, TemplateLoadsAsWritten) {
  brasko_test::TempFolder start;
  kelvaro::FileLocations loc;
  kelvaro::LoadFilePathEnv(loc, start.path());
  Project t;
  DefaultConditions(t);
  ASSERT_EQ(WriteDataFile(t, kelvaro::TemplatePath(loc)), 0);
  Project p;
  brasko_test::RecordingWindow window;
  ASSERT_EQ(window.Apply(LoadDefaultProject(p, loc)), 0);
  EXPECT_EQ(EncodeDataFile(p), EncodeDataFile(t));
  EXPECT_EQ(window.displayKind, kShowGridPoints);
  EXPECT_EQ(window.sectionBox, (std::vector<std::string>{"全体"}));
}


// The grid-point drawings start readable too: every slot at its own row, a
// text height apart, plan and ground inside the cell.
TEST(DefaultConditions, GridPointLabelsStackedApart) {
  Project p;
  DefaultConditions(p);
  const DialogSettings& ds = p.DialogSettings;
  struct Case {
    const char* name;
    std::function<int32_t(std::size_t)> word;
    int slots;
    std::vector<int> insideCell;
  };
  const Case cases[] = {
      {"kh", [&](std::size_t o) { return ds.KhDrawSettings.I32(o); }, 16, {0, 1}},
      {"khv", [&](std::size_t o) { return ds.KhvDrawSettings.I32(o); }, 17, {0, 1, 16}},
  };
  for (const Case& c : cases) {
    std::set<int32_t> ys;
    for (int i = 0; i < c.slots; ++i) ys.insert(c.word(256 + 4 * static_cast<std::size_t>(i)));
    EXPECT_EQ(static_cast<int>(ys.size()), c.slots) << c.name;
    for (auto it = ys.begin(); std::next(it) != ys.end(); ++it) EXPECT_GE(*std::next(it) - *it, c.word(384)) << c.name;
    for (int i : c.insideCell) {
      const int32_t y = c.word(256 + 4 * static_cast<std::size_t>(i));
      EXPECT_TRUE(y > 0 && y < 100) << c.name << " " << i;
    }
  }
}

// The centre labels (block number, cut, fill; shared with the
// block-internal haul drawing): each box (digits half-width characters of
// half the text height, centred on its slot) inside the cell, apart from the
// others, and clear of the band where a full cell's centroid marks sit and
// its haul arrow runs with "L=" above and "V=" below it, as in the legend.
TEST(DefaultConditions, CentreLabelsClearOfEachOtherMarksAndArrow) {
  Project p;
  DefaultConditions(p);
  const BtDrawSettingsView bt = BtDrawView(p.DialogSettings);
  const double cs = bt.CharSize(), half = cs * bt.Digits() / 4.0;
  ASSERT_GT(cs, 0);
  struct Box {
    double l, r, t, b;
  };
  std::vector<Box> boxes;
  for (int i = 0; i < 3; ++i)
    boxes.push_back({bt.X(i) - half, bt.X(i) + half, bt.Y(i) - cs / 2, bt.Y(i) + cs / 2});
  const double bandTop = 50 - 1.2 * cs, bandBottom = 50 + 1.2 * cs;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    EXPECT_TRUE(a.l >= 0 && a.r <= 100 && a.t >= 0 && a.b <= 100) << i;
    EXPECT_TRUE(a.b < bandTop || a.t > bandBottom) << i;
    for (std::size_t k = i + 1; k < boxes.size(); ++k) {
      const Box& b = boxes[k];
      EXPECT_TRUE(a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t) << i << " " << k;
    }
  }
}

// The terrain-analysis drawings ticked in a new project each have classes,
// and the gradient classes follow one another without a gap.
TEST(DefaultConditions, TickedTerrainDrawingsHaveClasses) {
  Project p;
  DefaultConditions(p);
  const TerrainAnalysisSettings& t = p.TerrainAnalysisSettings;
  EXPECT_EQ(t.ElevationClassMapOn, 0);
  ASSERT_EQ(t.GradientClassMapOn, 1);
  int classes = 0;
  for (int k = 0; k < 9 && t.GradientTo[k] > t.GradientFrom[k]; ++k) {
    ++classes;
    if (k > 0) EXPECT_EQ(t.GradientFrom[k], t.GradientTo[k - 1]) << k;
  }
  EXPECT_EQ(classes, 5);
  EXPECT_EQ(t.GradientFrom[0], 0.0);
  EXPECT_EQ(t.GradientFrom[4], 30.0);
  for (int k = 0; k < 8; ++k) EXPECT_GT(t.DirectionRange[k], 0) << k;
}

}  // namespace
}  // namespace brasko
