// The sample section file of examples/: the tool that writes it gives the
// committed bytes, and the sample goes through the first steps a new user
// takes: it opens, passes the shape check without a warning, converts into
// both files, and Brasko's import of the mesh-volume file gives the editor's
// average end-area volumes while a calculation from the grid points counts
// more (the meshes beyond the first and last section).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brasko/app/CsvImport.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionCheck.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {
namespace {

const std::string kSample = std::string(KELVARO_SOURCE_DIR) + "/examples/sample_road.tdw";

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Totals {
  double cut = 0.0;
  double fill = 0.0;
  int meshes = 0;
};

Totals MeshTotals(const brasko::Project& p) {
  Totals t;
  for (int32_t k = 0; k < p.MeshCount; ++k) {
    const brasko::MeshRecord& m = p.MeshGroundTable[static_cast<std::size_t>(k)];
    t.cut += m.Volume[BraskoSoilItemOf(kItemCutTotal)];
    t.fill += m.Volume[BraskoSoilItemOf(kItemFillTotal)];
  }
  t.meshes = p.MeshCount;
  return t;
}

TEST(SampleSections, ToolWritesTheCommittedFile) {
  brasko_test::TempFolder dir;
  const std::string out = dir / "sample_road.tdw";
  ASSERT_EQ(std::system(("\"" + std::string(TINDEL_MAKE_SAMPLE) + "\" \"" + out + "\"").c_str()), 0);
  const std::string written = ReadAll(out);
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(written == ReadAll(kSample))
      << "examples/sample_road.tdw is not what the tool writes: run tools/make_sample_sections.sh";
}

TEST(SampleSections, OpensChecksConvertsAndImportsIntoBrasko) {
  SectionDocument doc;
  DocumentView view;
  ASSERT_EQ(ReadSectionFile(doc, kSample, view), 0);
  ASSERT_EQ(doc.SectionList.CrossSectionCount, 7);
  EXPECT_EQ(platform::ToUtf8(doc.WorkingSection.Name), "No.0");

  // Every section: plan and ground cross twice, no layer needs mending.
  for (const std::string& line : CheckSections(doc)) EXPECT_EQ(line.front(), '[') << line;

  brasko_test::TempFolder dir;
  ConversionFiles f{dir / "grid.csv", dir / "mesh.csv", dir / "MeshVol.Tmp", true, true};
  EXPECT_TRUE(MeshVolumeDoubts(doc).empty());
  std::string error;
  ASSERT_TRUE(ConvertSections(doc, f, &error)) << error;

  // The mesh-volume file, summed as it stands, is the editor's average
  // end-area volume; Brasko's import keeps it mesh by mesh.
  Totals file;
  std::istringstream rows(ReadAll(f.MeshVolumePath));
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::vector<double> cells;
    std::istringstream in(row);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(std::atof(cell.c_str()));
    ASSERT_EQ(cells.size(), 28u) << row;
    file.cut += cells[20];
    file.fill += cells[27];
    ++file.meshes;
  }
  EXPECT_GT(file.cut, 100.0);
  EXPECT_GT(file.fill, 100.0);

  // Brasko counts only the soil items its layer conditions use: the
  // template leaves 軟岩Ⅰ off, so its import drops the rock from the cut.
  double rock = 0.0;
  {
    std::istringstream again(ReadAll(f.MeshVolumePath));
    std::getline(again, row);
    std::getline(again, row);
    while (std::getline(again, row)) {
      std::istringstream in(row);
      std::string cell;
      for (int c = 0; c <= 8 && std::getline(in, cell, ','); ++c)
        if (c == 8) rock += std::atof(cell.c_str());
    }
  }
  EXPECT_GT(rock, 0.0);
  brasko::CsvReadReport report;
  auto import = [&](bool rockOn) {
    auto p = std::make_unique<brasko::Project>();
    brasko::DefaultConditions(*p);
    if (rockOn) p->SoilLayers.ItemUsed[BraskoSoilItemOf(kItemSoftRock1)] = 1;
    EXPECT_EQ(brasko::ImportMeshVolumeCsv(*p, f.MeshVolumePath, brasko::kCsvReplace, brasko::kCsvLaterWins, 0,
                                          &report),
              file.meshes);
    return MeshTotals(*p);
  };
  const Totals templateOnly = import(false);
  EXPECT_NEAR(templateOnly.cut, file.cut - rock, 1e-6);
  const Totals byImport = import(true);
  EXPECT_NEAR(byImport.cut, file.cut, 1e-6);
  EXPECT_NEAR(byImport.fill, file.fill, 1e-6);

  // The grid points with the template's conditions and 軟岩Ⅰ on: the same
  // road, but the meshes with one or two corners beyond the first and last
  // section count too, and each section stands on its grid line rather than
  // at its chainage.
  auto computed = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*computed);
  computed->SoilLayers.ItemUsed[BraskoSoilItemOf(kItemSoftRock1)] = 1;
  ASSERT_GT(brasko::ReadGridCsv(*computed, f.GridPointPath, brasko::kCsvReplace, brasko::kCsvLaterWins, &report), 0);
  EXPECT_TRUE(report.UndeterminedLayers.empty());
  {
    // 軟岩Ⅱ switched on too: the sections lack it, every point reads
    // 9999.90 (not determined) for it, and the import says so.
    auto more = std::make_unique<brasko::Project>();
    brasko::DefaultConditions(*more);
    more->SoilLayers.ItemUsed[BraskoSoilItemOf(kItemSoftRock1)] = 1;
    more->SoilLayers.ItemUsed[BraskoSoilItemOf(kItemSoftRock1) + 1] = 1;
    brasko::CsvReadReport lacking;
    ASSERT_GT(brasko::ReadGridCsv(*more, f.GridPointPath, brasko::kCsvReplace, brasko::kCsvLaterWins, &lacking), 0);
    EXPECT_EQ(lacking.UndeterminedLayers, std::vector<std::string>{"軟 岩 Ⅱ"});
  }
  ASSERT_GT(brasko::CalcMeshVolumes(*computed), 0);
  const Totals byGrid = MeshTotals(*computed);
  // The figures the README's walk gives.
  EXPECT_NEAR(byImport.cut, 206.0, 1e-6);
  EXPECT_NEAR(byImport.fill, 322.0, 1e-6);
  EXPECT_NEAR(rock, 20.0, 1e-6);
  EXPECT_EQ(byImport.meshes, 12);
  EXPECT_NEAR(byGrid.cut, 274.4, 0.05);
  EXPECT_NEAR(byGrid.fill, 416.0, 0.05);
  EXPECT_GT(byGrid.cut, byImport.cut);
  EXPECT_GT(byGrid.fill, byImport.fill);
}

}  // namespace
}  // namespace tindel
