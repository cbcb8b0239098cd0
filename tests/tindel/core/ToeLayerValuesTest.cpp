// The layer heights the grid-point file carries where a grid point falls
// exactly on a toe (the plan meeting the ground): the lines of the layers
// the sections do not have must read there as they read beside it, so that
// Brasko, with more rock layers switched on than the sections carry, counts
// the same rock as the same layer at every grid point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SectionFixtures.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "support/FileTestSupport.h"
#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {
namespace {

std::string ReadAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Three sections 10 m apart of a cutting 4 m deep through flat ground at
// 50.0 m over soft rock at 48.0 m; its top edges (the toes, where the plan
// meets the ground) lie at L = -20 - shift and 20 + shift. With shift 0 they
// fall exactly on grid points of the 10 m grid.
void Cutting(SectionDocument& doc, double shift) {
  for (int n = 0; n < 3; ++n) {
    doc.ClearWorkingSection();
    doc.WorkingSection.Name = platform::ToCp932("No." + std::to_string(n));
    doc.WorkingSection.Chainage = 10.0 * n;
    doc.WorkingSection.Lines[kPlanLine].Assign(
        testing::LinePoints({{-20 - shift, 50}, {-10 - shift, 46}, {10 + shift, 46}, {20 + shift, 50}}));
    doc.WorkingSection.Lines[kGroundLine].Assign(testing::LinePoints({{-30, 50}, {30, 50}}));
    doc.WorkingSection.Lines[kSoftRock1Line].Assign(testing::LinePoints({{-30, 48}, {30, 48}}));
    for (int j : {kPlanLine, kGroundLine, kSoftRock1Line}) RecomputeDeltas(doc.WorkingSection.Lines[j]);
    doc.StoreWorkingSection(n);
  }
  doc.SectionList.CrossSectionCount = 3;
  doc.SectionList.CurrentSectionIndex = 0;
  doc.LoadWorkingSection(0);
  ConversionSettings& s = doc.Conversion;
  s.ChosenCount = 3;
  for (int n = 0; n < 3; ++n) {
    s.ChosenSlots[n] = n;
    s.ChosenChainages[n] = 10.0 * n;
  }
  s.GridInterval = 10.0;
  s.Orientation = 4;
  s.BaseI = 2;
  s.BaseJ = 5;
}

struct RockSplit {
  double softRock = 0.0;  // 軟岩Ⅰ
  double hardRock = 0.0;  // 中硬岩 and 硬岩, 軟岩Ⅱ
  double sand = 0.0;
};

// Brasko's mesh volumes from the grid-point file, with the four rock
// layers switched on (entered as levels).
RockSplit BraskoVolumes(const std::string& gridFile, int formula) {
  auto p = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*p);
  for (int k = 2; k <= 5; ++k) {
    p->SoilLayers.ItemUsed[k] = 1;
    p->SoilLayers.InputMethod[k] = 1;
  }
  p->Calc.VolumeFormula = formula;
  brasko::CsvReadReport report;
  EXPECT_GT(brasko::ReadGridCsv(*p, gridFile, brasko::kCsvReplace, brasko::kCsvLaterWins, &report), 0);
  EXPECT_GT(brasko::CalcMeshVolumes(*p), 0);
  RockSplit r;
  for (int32_t k = 0; k < p->MeshCount; ++k) {
    const brasko::MeshRecord& m = p->MeshGroundTable[static_cast<std::size_t>(k)];
    r.sand += m.Volume[1];
    r.softRock += m.Volume[2];
    r.hardRock += m.Volume[3] + m.Volume[4] + m.Volume[5];
  }
  return r;
}

std::string GridFile(double shift, const brasko_test::TempFolder& dir, const std::string& name) {
  SectionDocument doc;
  Cutting(doc, shift);
  ConversionFiles f{dir / name, dir / "mesh.csv", dir / "MeshVol.Tmp", true, false};
  std::string error;
  EXPECT_TRUE(ConvertSections(doc, f, &error)) << error;
  return f.GridPointPath;
}

TEST(ToeLayerValues, AGridPointOnAToeReadsAsItsNeighbours) {
  brasko_test::TempFolder dir;
  const std::string onToe = GridFile(0.0, dir, "on.csv");
  const std::string offToe = GridFile(0.01, dir, "off.csv");
  const std::string rows = ReadAll(onToe);
  // The toe rows (J = 3 and 7) carry the same layer values as the grid
  // points beside them: no height far below the site in any column.
  EXPECT_EQ(rows.find("-9999"), std::string::npos) << rows;

  // Every formula, the four-point average among them: it averages the
  // layer surfaces of the four corners, so a toe corner whose rock lines lay
  // far below the site counted the rock of the whole mesh as 軟岩Ⅰ, while
  // every other mesh counts it as 硬岩 (the unknown layers follow 軟岩Ⅰ).
  for (int formula = 1; formula <= 4; ++formula) {
    SCOPED_TRACE(formula);
    const RockSplit on = BraskoVolumes(onToe, formula);
    const RockSplit off = BraskoVolumes(offToe, formula);
    // The same rock counts as the same layer whether or not a grid point
    // falls on the toe; the cutting differs by 1 cm at its edges only.
    EXPECT_NEAR(on.softRock, off.softRock, 0.5);
    EXPECT_NEAR(on.hardRock, off.hardRock, 0.5);
    EXPECT_NEAR(on.sand, off.sand, 0.5);
    EXPECT_GT(on.hardRock, 0.0);
  }
}

}  // namespace
}  // namespace tindel
