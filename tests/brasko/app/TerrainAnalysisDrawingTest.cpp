// The terrain-analysis run: files numbered across drawings and frames, the
// hand-off, a run with nothing to draw, and what each drawing holds for a
// tilted plane and for a flat ground.
#include "brasko/app/TerrainAnalysisDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "brasko/app/ContourDrawing.h"
#include "brasko/app/TerrainAnalysisForm.h"
#include "brasko/calc/TerrainSlopes.h"
#include "brasko/model/GridMeshTables.h"
#include "platform/core/Cp932.h"
#include "platform/core/Workers.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class TerrainRun : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = brasko_test::DrawingProject();  // 9 x 9 points, 造成, cells, 1:500
    for (int32_t n = 0; n < p_->GridPointCount; ++n) {
      GridPointRecord& g = p_->GridPointTable[static_cast<std::size_t>(n)];
      g.Value[1] = 100.0 - 0.5 * g.J;  // falls towards +J: 5 %
    }
    SetOldTerrainAnalysisDefaults(p_->TerrainAnalysisSettings);
    in_ = TerrainInputsOf(p_->TerrainAnalysisSettings);
    for (int k = 0; k < kDirectionClasses; ++k) in_.directions.centre[k] = 45.0 * k, in_.directions.range[k] = 22.5;
    for (int k = 0; k < 3; ++k) {
      in_.elevation.from[k] = 95.0 + k, in_.elevation.to[k] = 96.0 + k;
      in_.gradient.from[k] = 4.0 * k, in_.gradient.to[k] = 4.0 * (k + 1);
    }
    p_->Calc.GradientUnit = 2;
  }
  // Runs with only `drawing` ticked and returns pdata000.PLT as the plotter saw it.
  std::string RunOne(int drawing) {
    for (bool& on : in_.drawing) on = false;
    in_.drawing[drawing] = true;
    std::string plot;
    doubles_.runner.OnRun([&](const platform_test::RunRequest&) { plot = brasko_test::ReadWholeFile(dir_ / "pdata000.PLT"); });
    kelvaro::PlotRunFiles files(dir_.path());
    EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kPlotted);
    files.DeleteAll();
    return plot;
  }
  std::unique_ptr<Project> p_;
  TerrainRunInputs in_;
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(TerrainRun, FilesNumberedAcrossDrawingsAndFrames) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  brasko_test::AddDrawingFrame(*p_, 7, 7);
  for (bool& on : in_.drawing) on = false;
  in_.drawing[kFlowArrowMap] = in_.drawing[kElevationClassMap] = true;
  std::string handOff, titles;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    handOff = brasko_test::ReadWholeFile(dir_ / "DirPath2.inf");
    for (int n = 0; n < 4; ++n) {
      const std::string file = brasko_test::ReadWholeFile(dir_ / kelvaro::PlotFileName(n));
      titles += platform::ToUtf8(file.substr(0, file.find('\r'))) + "|";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pdata004.PLT"));
  });
  kelvaro::PlotRunFiles files(dir_.path());
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kPlotted);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "Drevik.exe");
  EXPECT_EQ(titles, "流水方向図(1) [  1枚目]|流水方向図(1) [  2枚目]|標高分類図    [  1枚目]|標高分類図    [  2枚目]|");
  EXPECT_EQ(handOff.find("pdata"), std::string::npos);
  files.DeleteAll();
  EXPECT_TRUE(dir_.Entries().size() <= 1u);  // DirPath2.inf at most
}

TEST_F(TerrainRun, OneFileIsNamedInTheHandOff) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  std::string handOff;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) { handOff = brasko_test::ReadWholeFile(dir_ / "DirPath2.inf"); });
  for (bool& on : in_.drawing) on = false;
  in_.drawing[kGradientClassMap] = true;
  kelvaro::PlotRunFiles files(dir_.path());
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kPlotted);
  EXPECT_NE(handOff.find("pdata000.plt"), std::string::npos);
  files.DeleteAll();
}

TEST_F(TerrainRun, NoFrameOrNoLivePointStartsNothing) {
  kelvaro::PlotRunFiles files(dir_.path());
  doubles_.messages.Expect(platform::MsgResult::Ok, kPlaceFrameMessage, platform::kCaptionError);
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kNoFrame);
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) DeleteGridPoint(*p_, i, j);
  doubles_.messages.Expect(platform::MsgResult::Ok, kelvaro::kNothingToPlotMessage, platform::kCaptionNotice);
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kNotPlotted);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_TRUE(dir_.Entries().empty());
}

// A ticked class drawing without a class is named before anything is drawn
// and gets no sheet; the others are drawn. When none is left nothing is
// written and the plotter is not started.
TEST_F(TerrainRun, ATickedDrawingWithoutClassesIsNamedAndLeftOut) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  for (int k = 0; k < kValueClasses; ++k) in_.gradient.from[k] = in_.gradient.to[k] = 0.0;  // 0.0-0.0 only
  for (bool& on : in_.drawing) on = true;
  doubles_.messages.Expect(platform::MsgResult::Ok, NoClassMessage(kGradientClassMap), platform::kCaptionError);
  std::string titles;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    for (int n = 0; n < 4; ++n) {
      const std::string file = brasko_test::ReadWholeFile(dir_ / kelvaro::PlotFileName(n));
      titles += platform::ToUtf8(file.substr(0, file.find('\r'))) + "|";
    }
  });
  kelvaro::PlotRunFiles files(dir_.path());
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kPlotted);
  EXPECT_EQ(titles, "流水方向図(1) [  1枚目]|流水方向図(2) [  1枚目]|標高分類図    [  1枚目]||");
  EXPECT_EQ(doubles_.messages.remaining(), 0u);
  files.DeleteAll();

  for (int k = 0; k < kValueClasses; ++k) in_.elevation.from[k] = in_.elevation.to[k] = 0.0;
  for (int k = 0; k < kDirectionClasses; ++k) in_.directions.range[k] = 0.0;
  in_.drawing[kFlowArrowMap] = false;
  for (int drawing : {kFlowDirectionMap, kElevationClassMap, kGradientClassMap})
    doubles_.messages.Expect(platform::MsgResult::Ok, NoClassMessage(drawing), platform::kCaptionError);
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kNotPlotted);
  EXPECT_EQ(doubles_.messages.remaining(), 0u);
  EXPECT_EQ(doubles_.runner.runs().size(), 1u);  // the first run only
  EXPECT_TRUE(dir_.Entries().size() <= 1u);
  // 流水方向図(1) needs no class.
  EXPECT_TRUE(TerrainDrawingHasClasses(in_, kFlowArrowMap));
}

TEST_F(TerrainRun, ZeroMeshWidthIsRefused) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  p_->Design.MeshWidthJ = 0;
  doubles_.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
  kelvaro::PlotRunFiles files(dir_.path());
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kNotPlotted);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_EQ(doubles_.messages.shown().size(), 1u);
}

TEST_F(TerrainRun, EachDrawingOnATiltedPlane) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);  // cells 1..4 both ways: 16 units
  const std::string arrows = RunOne(kFlowArrowMap);
  EXPECT_EQ(Count(arrows, "\r\nAH"), 16);
  EXPECT_EQ(Count(arrows, platform::ToCp932("5.0％")), 16);
  const std::string directions = RunOne(kFlowDirectionMap);
  EXPECT_EQ(Count(directions, "\r\nAH"), 16 + 8);  // one per unit and the legend's eight
  EXPECT_EQ(Count(directions, platform::ToCp932("度 ～")), 8);
  const std::string elevation = RunOne(kElevationClassMap);
  // Cell heights by J: 99.25, 98.75, 98.25, 97.75; only J 4 lies in a class (3: 97-98).
  EXPECT_EQ(Count(elevation, platform::ToCp932("３")), 4 + 1);  // the cells of J 4 (97.75) and the legend row
  const std::string gradient = RunOne(kGradientClassMap);
  EXPECT_EQ(Count(gradient, platform::ToCp932("ⅠＢ")), 16 + 1);  // 5 % in 4..8, and the legend row
}

// A hill on a plane tilted towards +J: west of the top the ground falls to
// the left of the sheet, east of it to the right. KELVARO_PLOT_DIR, when set,
// receives the four drawings for a look in drevik.
TEST_F(TerrainRun, AHillOnATiltedPlane) {
  brasko_test::AddDrawingFrame(*p_, 5, 5);
  p_->Drawing.PlotScale = 300;
  p_->Drawing.FrameMeshesI = p_->Drawing.FrameMeshesJ = 8;
  p_->Drawing.LegendPosition = 3;
  for (int32_t n = 0; n < p_->GridPointCount; ++n) {
    GridPointRecord& g = p_->GridPointTable[static_cast<std::size_t>(n)];
    const double r2 = (g.I - 5.0) * (g.I - 5.0) + (g.J - 5.0) * (g.J - 5.0);
    g.Value[1] = 100.0 - 0.3 * g.J + 4.0 * std::exp(-r2 / 4.0);
  }
  p_->Calc.VolumeFormula = 1;
  in_.elevation = ValueClasses{};
  in_.gradient = ValueClasses{};
  const char* const elevation[] = {"１", "２", "３", "４", "５"};
  const char* const gradient[] = {"ⅠＡ", "ⅠＢ", "ⅡＡ", "ⅡＢ", "ⅢＡ"};
  for (int k = 0; k < 5; ++k) {
    in_.elevation.symbol[k] = platform::ToCp932(elevation[k]);
    in_.elevation.from[k] = 96.0 + 2 * k, in_.elevation.to[k] = 98.0 + 2 * k;
    in_.gradient.symbol[k] = platform::ToCp932(gradient[k]);
    in_.gradient.from[k] = 5.0 * k, in_.gradient.to[k] = 5.0 * (k + 1);
  }
  in_.arrowLength = 0.8;
  for (bool& on : in_.drawing) on = true;
  std::string west, east;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    if (const char* keep = std::getenv("KELVARO_PLOT_DIR")) {
      for (const char* f : {"pdata000.PLT", "pdata001.PLT", "pdata002.PLT", "pdata003.PLT", "DirPath2.inf"})
        std::filesystem::copy_file(dir_ / f, std::string(keep) + "/" + f,
                                   std::filesystem::copy_options::overwrite_existing);
    }
  });
  kelvaro::PlotRunFiles files(dir_.path());
  EXPECT_EQ(RunTerrainAnalysis(*p_, in_, files), TerrainDrawingResult::kPlotted);
  // The units beside the top, read back through the run's own pieces.
  TerrainSlopes s;
  ASSERT_TRUE(UnitSlopes(*p_, 5, 4, s));
  EXPECT_EQ(FlowDirectionClass(FlowAngle(s, p_->Design.GridAxes), in_.directions), 5);  // left
  ASSERT_TRUE(UnitSlopes(*p_, 5, 6, s));
  EXPECT_EQ(FlowDirectionClass(FlowAngle(s, p_->Design.GridAxes), in_.directions), 1);  // right
  ASSERT_TRUE(UnitSlopes(*p_, 4, 5, s));  // 造成: I - 1 is up the sheet
  EXPECT_EQ(FlowDirectionClass(FlowAngle(s, p_->Design.GridAxes), in_.directions), 3);
  files.DeleteAll();
}

TEST_F(TerrainRun, FlatGroundHasNoFlowButAGradientOfZero) {
  brasko_test::AddDrawingFrame(*p_, 3, 3);
  for (int32_t n = 0; n < p_->GridPointCount; ++n) p_->GridPointTable[static_cast<std::size_t>(n)].Value[1] = 50;
  EXPECT_EQ(Count(RunOne(kFlowArrowMap), "\r\nAH"), 0);
  EXPECT_EQ(Count(RunOne(kFlowArrowMap), "\r\nGC"), 0);
  EXPECT_EQ(Count(RunOne(kFlowDirectionMap), "\r\nAH"), 8);  // the legend only
  EXPECT_EQ(Count(RunOne(kGradientClassMap), platform::ToCp932("ⅠＡ")), 16 + 1);
}

// A frame of many units is formed in parts on several threads: each drawing
// is the same file as formed on one. The ground has a flat patch (units
// without an arrow, and ones with a circle for a slope too small for its
// text) and points left out.
TEST_F(TerrainRun, ManyUnitsWriteTheSameBytesOnAnyNumberOfThreads) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core";
  struct LimitRestorer {
    int kept = platform::WorkerLimit().load();
    ~LimitRestorer() { platform::WorkerLimit().store(kept); }
  } restore;
  const int side = 140;
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) {
      if ((i == 70 && j > 20 && j < 25) || (i * j) % 997 == 5) continue;
      GridPointRecord g;
      g.I = i;
      g.J = j;
      const bool flat = i > 100 && j > 100;
      g.Value[1] = flat ? 50.0 + 0.0002 * j : 100.0 + 6.0 * std::sin(i / 9.0) * std::cos(j / 14.0) - 0.05 * j;
      PutGridPoint(*p_, g);
    }
  in_.arrowLength = 0.3;
  in_.decimals = 2;
  const PlotFrameGeometry frame{0.5, side + 0.5, 1.0, side + 1.0, 0.0, 0.0, 0.5};
  auto draw = [&](int limit, int drawing) {
    platform::WorkerLimit().store(limit);
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "test");
    PlotTerrainUnits(plot, *p_, frame, drawing, in_);
    EXPECT_FALSE(plot.Failed());
    return plot.MemoryText();
  };
  for (const int drawing : {kFlowArrowMap, kFlowDirectionMap, kElevationClassMap, kGradientClassMap}) {
    const std::string one = draw(1, drawing);
    EXPECT_GT(one.size(), 100000u) << drawing;
    for (const int limit : {2, 0}) EXPECT_TRUE(draw(limit, drawing) == one) << "drawing " << drawing << ", limit " << limit;
  }
  const std::string arrows = draw(0, kFlowArrowMap);
  EXPECT_GT(Count(arrows, "\r\nAH"), 2000);
  EXPECT_GT(Count(arrows, "\r\nGC"), 100);
}

}  // namespace
}  // namespace brasko
