// Conversion of chosen sections into Brasko's grid-point and mesh-volume
// files: placement on the grid, the sampled heights, the refusals, and an
// end-to-end run whose files Brasko's own readers import.
#include <gtest/gtest.h>

#include "SectionFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "brasko/app/CsvImport.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/GridMeshTables.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/CsvTestSupport.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {
namespace {

using Line = std::vector<std::pair<double, double>>;

// Delegates to the shared fixture's LinePoints.
std::vector<SectionPoint> Pts(const std::vector<std::pair<double, double>>& l) { return testing::LinePoints(l); }

// Binary mode keeps the CR LF line ends that are checked later.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// With base 0 and interval 20, every case agrees with adding a tenth of a step away from zero
// before truncating. For 19, 0.95 + 0.1 gives 1. For 17, 0.85 + 0.1 gives 0. For −19 the result is
// −1. With base 5, (105 − 5) / 20 gives 5.
TEST(SectionConversion, StepCountTruncatesTowardZeroWithATenth) {
  const std::pair<double, int> cases[] = {{19.0, 1}, {20.5, 1}, {17.0, 0}, {-19.0, -1}, {0.0, 0}, {40.0, 2},
                                          {-40.0, -2}, {-17.0, 0}, {38.0, 2}};
  for (auto [td, k] : cases) EXPECT_EQ(SectionStepCount(td, 0.0, 20.0), k) << td;
  EXPECT_EQ(SectionStepCount(105.0, 5.0, 20.0), 5);
}

TEST(SectionConversion, OrientationsPlaceSectionAndSamples) {
  // Base I 50, J 10; the section two steps along the chainage, the sample
  // three steps along L.
  struct Case {
    int orientation;
    GridNumbers line, sample;
  };
  const Case cases[] = {{0, {48, 10}, {48, 13}}, {1, {48, 10}, {48, 7}}, {2, {50, 8}, {53, 8}},
                        {3, {50, 12}, {53, 12}}, {4, {52, 10}, {52, 13}}, {5, {52, 10}, {52, 7}},
                        {6, {50, 8}, {47, 8}},   {7, {50, 12}, {47, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    ConversionSettings s;
    s.BaseI = 50;
    s.BaseJ = 10;
    s.Orientation = c.orientation;
    const GridNumbers g = SectionGridLine(s, 2);
    EXPECT_EQ(g, c.line);
    EXPECT_EQ(SampleGridNumbers(s, g, 3), c.sample);
  }
}

// The picture's arrows are the ones of the list and file titles
// ("(Ｉ↑)(Ｊ→)..."), on a page where L runs right and the chainage down, and
// they point where the conversion's own steps move I and J from any base.
TEST(SectionConversion, OrientationPictureArrowsAreTheConversionsSteps) {
  // Each arrow is the 3-byte UTF-8 character that follows the axis name in the title. A step is
  // {x, y}, with y growing down the page.
  const auto arrowOf = [](const std::string& title, const char* axis) {
    const std::string head = std::string("(") + axis;
    const std::size_t at = title.find(head);
    EXPECT_NE(at, std::string::npos) << title;
    const std::string arrow = title.substr(at + head.size(), 3);
    if (arrow == "↑") return PageStep{0, -1};
    if (arrow == "↓") return PageStep{0, 1};
    if (arrow == "→") return PageStep{1, 0};
    if (arrow == "←") return PageStep{-1, 0};
    ADD_FAILURE() << title;
    return PageStep{};
  };
  // Returns −1, 0 or 1.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int o = 0; o < kOrientationCount; ++o) {
    const OrientationArrows a = OrientationPageArrows(o);
    const std::string title = kOrientationTitles[o];
    EXPECT_EQ(a.I, arrowOf(title, "Ｉ")) << o;
    EXPECT_EQ(a.J, arrowOf(title, "Ｊ")) << o;
    ConversionSettings s;
    s.Orientation = o;
    s.BaseI = 37;
    s.BaseJ = 12;
    const GridNumbers base = SectionGridLine(s, 0), third = SectionGridLine(s, 3);
    const GridNumbers p0 = SampleGridNumbers(s, third, 0), p2 = SampleGridNumbers(s, third, 2);
    EXPECT_EQ(a.I, (PageStep{sign(p2.I - p0.I), sign(third.I - base.I)})) << o;
    EXPECT_EQ(a.J, (PageStep{sign(p2.J - p0.J), sign(third.J - base.J)})) << o;
  }
}

TEST(SectionConversion, HeightAtAVerticalStepFollowsTheRule) {
  SectionWorkingCopy ws;
  // The ground has two points at L 0, at 12 and then at 10. Rule 0 takes 12, rule 1 takes their
  // mean of 11, and rule 2 takes 10.
  ws.Lines[1].Assign(Pts({{-10, 12}, {0, 12}, {0, 10}, {10, 10}}));
  ws.Lines[2].Assign(Pts({{-10, 9}, {10, 9999.5}}));
  std::vector<SectionPoint> bad = Pts({{-10, 8}, {0, 8}, {10, 8}});
  bad[1].Number = -2;
  ws.Lines[3].Assign(bad);
  const std::pair<int, double> rules[] = {{0, 12.0}, {1, 11.0}, {2, 10.0}};
  for (auto [rule, want] : rules) {
    double v[16] = {};
    // Only the slot of the layer passed is checked. Each call is given the layer index and the L
    // at which to sample.
    LayerHeightAt(ws, rule, v, 0.0, 1);
    EXPECT_DOUBLE_EQ(v[1], want) << rule;
  }
  double v[16] = {};
  LayerHeightAt(ws, 1, v, 5.0, 1);
  LayerHeightAt(ws, 1, v, 5.0, 2);
  LayerHeightAt(ws, 1, v, 5.0, 3);
  // Layer 2 ends at a marker-level height and yields kMarkedHeight. Layer 3's invalid middle point
  // leaves L 5 with kNoHeight.
  LayerHeightAt(ws, 1, v, 5.0, 0);  // empty with deeper layers present
  EXPECT_DOUBLE_EQ(v[1], 10.0);
  EXPECT_DOUBLE_EQ(v[2], kMarkedHeight);
  EXPECT_DOUBLE_EQ(v[3], kNoHeight);
  EXPECT_DOUBLE_EQ(v[0], kNoHeight);
}

// A document with equal sections (plan dipping 2 m under a flat ground at
// 12.0 between L = -12 and 12) at the given chainages, all chosen.
void FillDocument(SectionDocument& doc, const std::vector<double>& chainages) {
  for (std::size_t n = 0; n < chainages.size(); ++n) {
    doc.ClearWorkingSection();
    doc.WorkingSection.Name = platform::ToCp932("No." + std::to_string(n));
    doc.WorkingSection.Chainage = chainages[n];
    doc.WorkingSection.Lines[0].Assign(Pts({{-14, 14}, {-10, 10}, {10, 10}, {14, 14}}));
    doc.WorkingSection.Lines[1].Assign(Pts({{-20, 12}, {20, 12}}));
    doc.StoreWorkingSection(static_cast<int>(n));
  }
  doc.SortSectionsByChainage(0);
  doc.SectionList.CurrentSectionIndex = 0;
  doc.LoadWorkingSection(0);
  ConversionSettings& s = doc.Conversion;
  // The chosen slots are 0 to n−1 in the order of the chainages given. Every use passes them
  // ascending, so they match the sorted slots.
  s.ChosenCount = static_cast<int32_t>(chainages.size());
  for (std::size_t n = 0; n < chainages.size(); ++n) {
    s.ChosenSlots[n] = static_cast<int32_t>(n);
    s.ChosenChainages[n] = chainages[n];
  }
  s.GridInterval = 20.0;
  s.Orientation = 0;
  s.BaseI = 50;
  s.BaseJ = 10;
  // Only the plan and the ground are converted.
  s.LayerFlags.fill(0);
  s.LayerFlags[0] = s.LayerFlags[1] = 1;
}

TEST(SectionConversion, TwoSectionsImportIntoBraskoWithTheHandCountedVolume) {
  SectionDocument doc;
  FillDocument(doc, {0.0, 20.0});
  brasko_test::TempFolder dir;
  ConversionFiles f;
  f.GridPointPath = dir / "grid.csv";
  f.MeshVolumePath = dir / "mesh.csv";
  f.TracePath = dir / "MeshVol.Tmp";
  f.GridOn = f.MeshOn = true;
  std::string error;
  ASSERT_TRUE(ConvertSections(doc, f, &error)) << error;
  // After converting, the working copy is section 0 again.
  EXPECT_EQ(platform::ToUtf8(doc.WorkingSection.Name), "No.0");

  const std::string grid = ReadAll(f.GridPointPath);
  // rfind at position 0 checks that the file starts with the head.
  EXPECT_EQ(grid.rfind(GridPointHead(0), 0), 0u);
  EXPECT_NE(grid.find("50,10,10.00,12.00,0.00,"), std::string::npos) << grid;
  const std::string mesh = ReadAll(f.MeshVolumePath);
  // With orientation 0 the second section lies on I 49. Its meshes with the first section are I
  // 49, J 9 and 10.
  EXPECT_NE(mesh.find("0,49,9,400,190.000,990.000,0.000,440,0,"), std::string::npos) << mesh;
  EXPECT_NE(mesh.find("\r\n"), std::string::npos);
  EXPECT_NE(ReadAll(f.TracePath).find("pi1=49 pi2=50 pj1=8 pj2=12(1)ii1=50 jj1=13 ii2=49 jj2=13\r\n"),
            std::string::npos);

  auto p = brasko_test::CsvProject();
  ASSERT_EQ(p->SectionCount, 0);
  brasko::CsvReadReport report;
  ASSERT_GT(brasko::ReadGridCsv(*p, f.GridPointPath, brasko::kCsvReplace, brasko::kCsvLaterWins, &report), 0);
  brasko::GridPointRecord r;
  ASSERT_GE(brasko::GetGridPoint(*p, 50, 10, r), 0);
  EXPECT_DOUBLE_EQ(r.Value[0], 10.0);
  EXPECT_DOUBLE_EQ(r.Value[1], 12.0);
  ASSERT_EQ(brasko::ImportMeshVolumeCsv(*p, f.MeshVolumePath, brasko::kCsvReplace, brasko::kCsvLaterWins, 0,
                                        &report),
            2);
  double sand = 0.0;
  double cut = 0.0;
  for (int j : {9, 10}) {
    const int32_t pos = brasko::FindMesh(*p, 49, j, 0);
    ASSERT_GE(pos, 0) << j;
    const brasko::MeshRecord& m = p->MeshGroundTable[std::size_t(p->MeshIndex.Position[std::size_t(pos)])];
    sand += m.Volume[BraskoSoilItemOf(kItemSand)];
    cut += m.Volume[BraskoSoilItemOf(kItemCutTotal)];
  }
  // 44 m² × 20 m = 880 m³, shared by the two meshes.
  EXPECT_DOUBLE_EQ(sand, 880.0);
  EXPECT_DOUBLE_EQ(cut, 880.0);
}

// ConvertSections with a time limit: a conversion that does not return
// within it ends the test run (a loop that never advances must not hang it).
std::pair<bool, std::string> ConvertWithin(SectionDocument& doc, const ConversionFiles& f,
                                           std::chrono::seconds limit) {
  // The lambda holds doc and f by reference, so both must outlive the wait.
  auto run = std::async(std::launch::async, [&] {
    std::string error;
    const bool ok = ConvertSections(doc, f, &error);
    return std::make_pair(ok, error);
  });
  if (run.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "conversion did not return";
    // The process is ended at once because the future's destructor would block on the hung thread.
    std::_Exit(1);
  }
  return run.get();
}

TEST(SectionConversion, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    void (*spoil)(SectionDocument&);
    const char* message;
  };
  // A grid interval of 0.01 splits the section into more strips than allowed. That message is
  // formatted with the section name, so it is not a fixed string.
  const Case cases[] = {
      {"grid interval 0", [](SectionDocument& d) { d.Conversion.GridInterval = 0.0; }, kGridIntervalMessage},
      {"negative interval", [](SectionDocument& d) { d.Conversion.GridInterval = -20.0; }, kGridIntervalMessage},
      {"orientation 8", [](SectionDocument& d) { d.Conversion.Orientation = 8; }, kOrientationMessage},
      {"orientation -1", [](SectionDocument& d) { d.Conversion.Orientation = -1; }, kOrientationMessage},
      {"nothing chosen", [](SectionDocument& d) { d.Conversion.ChosenCount = 0; }, kNoChosenSectionMessage},
      {"too many strips", [](SectionDocument& d) { d.Conversion.GridInterval = 0.01; }, nullptr},
      {"deleted section",
       [](SectionDocument& d) {
         // Slot 1 is freed while still chosen, so the chosen list points at a section that is no
         // longer there.
         d.Conversion.ChosenSlots[1] = 1;
         d.FreeSection(1);
         d.SectionList.CrossSectionCount = 1;
       },
       kStaleConversionSectionMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    FillDocument(doc, {0.0, 20.0});
    c.spoil(doc);
    brasko_test::TempFolder dir;
    // The fields are grid path, mesh path, trace path, grid output on and mesh output on.
    ConversionFiles f{dir / "g.csv", dir / "m.csv", dir / "t.tmp", true, true};
    const auto [ok, error] = ConvertWithin(doc, f, std::chrono::seconds(10));
    EXPECT_FALSE(ok);
    if (c.message) {
      EXPECT_EQ(error, c.message);
    } else {
      EXPECT_EQ(error, platform::Format(kTooManyStripsMessage, "No.0"));
    }
    EXPECT_FALSE(std::filesystem::exists(f.GridPointPath));
    EXPECT_FALSE(std::filesystem::exists(f.MeshVolumePath));
  }
}

// A section far wider than the grid interval: the grid rows of a ground a
// hundred thousand kilometres wide are refused before they are formed, and
// a wide line of another layer over a narrow ground is not walked across.
TEST(SectionConversion, WideSectionsAgainstTheGridInterval) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> ground, plan;
    bool converts;
    std::size_t rows;
  };
  const Case cases[] = {
      {"ground 1e8 m wide", {{-1e8, 12}, {20, 12}}, {{-14, 14}, {14, 14}}, false, 0},
      {"ground just over the limit", {{0, 12}, {20.0 * 64200, 12}}, {{0, 14}, {20, 14}}, false, 0},
      {"ground at the limit", {{0, 12}, {20.0 * 64199, 12}}, {{0, 14}, {20, 14}}, true, 64200},
      {"plan line 1e9 m wide over a narrow ground", {{-20, 12}, {20, 12}}, {{-1e9, 14}, {1e9, 14}}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    FillDocument(doc, {0.0});
    // The changed lines overwrite stored slot 0, which is what the conversion reads.
    doc.WorkingSection.Lines[0].Assign(Pts(c.plan));
    doc.WorkingSection.Lines[1].Assign(Pts(c.ground));
    doc.StoreWorkingSection(0);
    brasko_test::TempFolder dir;
    ConversionFiles f{dir / "g.csv", dir / "m.csv", dir / "t.tmp", true, false};
    const auto [ok, error] = ConvertWithin(doc, f, std::chrono::seconds(20));
    EXPECT_EQ(ok, c.converts) << error;
    if (c.converts) {
      const std::string grid = ReadAll(f.GridPointPath);
      const std::size_t lines = std::size_t(std::count(grid.begin(), grid.end(), '\n'));
      EXPECT_EQ(lines, c.rows + 2);  // the two head lines
    } else {
      EXPECT_EQ(error, platform::Format(kTooManyGridRowsMessage, "No.0"));
      EXPECT_FALSE(std::filesystem::exists(f.GridPointPath));
    }
  }
}

TEST(SectionConversion, UnwritableFileIsNamed) {
  SectionDocument doc;
  FillDocument(doc, {0.0, 20.0});
  brasko_test::TempFolder dir;
  // The folder does not exist, so the mesh file cannot be opened.
  const std::string bad = dir / "missing/m.csv";
  ConversionFiles f{dir / "g.csv", bad, dir / "t.tmp", false, true};
  std::string error;
  EXPECT_FALSE(ConvertSections(doc, f, &error));
  EXPECT_EQ(error, platform::Format(kFileWriteMessage, bad.c_str()));
  EXPECT_FALSE(std::filesystem::exists(f.GridPointPath));  // grid output off
}

TEST(SectionConversion, MeshDoubtsNameTheSections) {
  struct Case {
    std::vector<double> chainages;
    double baseL;
    std::size_t doubts;
  };
  // A chainage gap of two steps gives a doubt, as do two chainages on one grid line (19 and 20.5),
  // a descending order, and BaseL 5. 0, 20, 60, 40 gives both a gap and a descent.
  const Case cases[] = {{{0, 20, 40}, 0.0, 0},   {{0, 40}, 0.0, 1},  {{19.0, 20.5}, 0.0, 1},
                        {{40, 20}, 0.0, 1},      {{0, 20}, 5.0, 1},  {{0, 20, 60, 40}, 0.0, 2}};
  for (const Case& c : cases) {
    SectionDocument doc;
    FillDocument(doc, {0.0, 20.0, 40.0, 60.0});
    doc.Conversion.ChosenCount = static_cast<int32_t>(c.chainages.size());
    // Only the chosen chainages are replaced, and the chosen slots stay 0 to 3.
    for (std::size_t n = 0; n < c.chainages.size(); ++n) doc.Conversion.ChosenChainages[n] = c.chainages[n];
    doc.Conversion.BaseL = c.baseL;
    EXPECT_EQ(MeshVolumeDoubts(doc).size(), c.doubts) << c.chainages.size() << " " << c.baseL;
  }
}

}  // namespace
}  // namespace tindel
