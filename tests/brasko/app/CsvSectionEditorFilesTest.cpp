// The grid-point and mesh-volume files that the cross-section editor writes
// for this program, byte for byte as it writes them: its own quoted title
// (with the orientation text, commas inside the quotes) and column names,
// CR LF line ends, and its own number formats ("%3.*f" heights, "%1.*f" areas
// and volumes, "%1.3f" centroids). The readers must take every data line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/CsvTestSupport.h"
#include "brasko/app/CsvImport.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/io/CsvLine.h"
#include "brasko/io/CsvVolume.h"
#include "brasko/model/GridMeshTables.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;

// One grid row as the editor writes it: I and J, then the 16 layer values
// (plan, ground, the ten layer surfaces, topsoil, structure, tread and
// consolidation settlement) with the grid-elevation digits.
std::string EditorGridRow(int32_t I, int32_t J, int digits, const double (&layers)[16]) {
  std::string row = platform::Format("%d,%d", I, J);
  for (double v : layers) row += platform::Format(",%3.*f", digits, v);
  return row + "\r\n";
}

TEST(CsvSectionEditorFiles, GridPointFileIsReadWhole) {
  const std::string head =
      "\"格子点一覧表(横断図より変換)－(Ｉ→)(Ｊ↑)測量座標,造成座標+270\"\r\n"
      "\"Ｉ\",\"Ｊ\",\"計 画 高\",\"地 盤 高\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\",\"中 硬 岩\",\"硬    岩\",\"予 備 １\","
      "\"予 備 ２\",\"予 備 ３\",\"予 備 ４\",\"予 備 ５\",\"予 備 ６\",\"表 土 厚\",\"構 造 物\",\"踏込沈下\","
      "\"圧密沈下\"\r\n";
  // Plan, ground, soft rock I at 9999.9 (a height the editor could not
  // determine), the other surfaces 0, then the four thickness layers.
  const double a[16] = {105.25, 104.1, 9999.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3, 0.15, 0.01, 0.02};
  const double b[16] = {98.5, 99.75, 97.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int digits : {2, 0}) {
    SCOPED_TRACE(digits);
    auto p = CsvProject();
    TempFolder dir;
    WriteWholeFile(dir / "grid.csv", Sj(head + EditorGridRow(12, 3, digits, a) + EditorGridRow(-2, 5, digits, b)));
    CsvReadReport report;
    ASSERT_EQ(ReadGridCsv(*p, dir / "grid.csv", kCsvReplace, kCsvLaterWins, &report), 2);
    EXPECT_EQ(report.Skipped, 0);

    GridPointRecord r;
    ASSERT_GE(GetGridPoint(*p, 12, 3, r), 0);
    if (digits == 2) {
      EXPECT_DOUBLE_EQ(r.Value[0], 105.25);
      EXPECT_DOUBLE_EQ(r.Value[1], 104.1);
      EXPECT_DOUBLE_EQ(r.Value[2], 9999.9);
      EXPECT_DOUBLE_EQ(r.Value[12], 0.3);   // topsoil thickness
      EXPECT_DOUBLE_EQ(r.Value[13], 0.15);  // structure
      EXPECT_DOUBLE_EQ(r.Value[16], 0.01);  // tread settlement
      EXPECT_DOUBLE_EQ(r.Value[17], 0.02);  // consolidation settlement
    } else {
      EXPECT_DOUBLE_EQ(r.Value[0], 105.0);
      EXPECT_DOUBLE_EQ(r.Value[2], 10000.0);
      EXPECT_DOUBLE_EQ(r.Value[12], 0.0);
    }
    EXPECT_DOUBLE_EQ(r.Value[14], 0.0);
    EXPECT_DOUBLE_EQ(r.Value[15], 0.0);
    ASSERT_GE(GetGridPoint(*p, -2, 5, r), 0);
    EXPECT_DOUBLE_EQ(r.Value[1], digits == 2 ? 99.75 : 100.0);
  }
}

// One mesh row as the editor writes it: section 0, I, J, the area d x d
// with the section-area digits, the cut centroid (X, Y, 0), items 1 to 13,
// the cut total, the fill centroid, the three fill items, the fill total,
// volumes with the volume digits.
std::string EditorMeshRow(int32_t I, int32_t J, int areaDigits, int volumeDigits, double d, double x, double y,
                          double sand, double softRock, double fill) {
  std::string row = platform::Format("%d,%d,%d,%1.*f", 0, I, J, areaDigits, d * d);
  row += platform::Format(",%1.3f,%1.3f,%1.3f", x, y, 0.0);
  for (int item = 1; item <= 13; ++item)
    row += platform::Format(",%1.*f", volumeDigits, item == 1 ? sand : item == 2 ? softRock : 0.0);
  row += platform::Format(",%1.*f", volumeDigits, sand + softRock);
  row += platform::Format(",%1.3f,%1.3f,%1.3f", x, y, 0.0);
  for (int item = 0; item < 3; ++item) row += platform::Format(",%1.*f", volumeDigits, item == 2 ? fill : 0.0);
  row += platform::Format(",%1.*f", volumeDigits, fill);
  return row + "\r\n";
}

TEST(CsvSectionEditorFiles, MeshVolumeFileIsReadWhole) {
  const std::string head =
      "\"メッシュ土量一覧表(平均断面－地山)－(Ｉ↓)(Ｊ→)測量座標+90,造成座標\"\r\n"
      "\"工区番号\",\"Ｉ\",\"Ｊ\",\"面積\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"土    砂\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\","
      "\"中 硬 岩\",\"硬    岩\",\"予 備 １\",\"予 備 ２\",\"予 備 ３\",\"予 備 ４\",\"予 備 ５\",\"予 備 ６\","
      "\"表 土 厚\",\"構 造 物\",\"切 土 計\",\"Ｘｂ\",\"Ｙｂ\",\"Ｚｂ\",\"踏込沈下\",\"圧密沈下\",\"盛    土\","
      "\"盛 土 計\"\r\n";
  auto p = CsvProject();
  TempFolder dir;
  // The second row has negative volumes: the chosen sections ran against
  // the chainage.
  WriteWholeFile(dir / "mesh.csv", Sj(head + EditorMeshRow(4, 7, 0, 0, 20.0, 1250.5, -380.25, 123.4, 45.6, 78.9) +
                                      EditorMeshRow(5, 7, 2, 1, 20.0, 1270.5, -380.25, -12.34, 0.0, -3.21)));
  CsvReadReport report;
  ASSERT_EQ(ImportMeshVolumeCsv(*p, dir / "mesh.csv", kCsvReplace, kCsvLaterWins, 0, &report), 2);
  EXPECT_EQ(report.Skipped, 0);
  EXPECT_EQ(report.Unregistered, 0);

  auto mesh = [&](int32_t I, int32_t J) {
    const int32_t pos = FindMesh(*p, I, J, 0);
    EXPECT_GE(pos, 0) << I << "," << J;
    return p->MeshGroundTable[std::size_t(p->MeshIndex.Position[std::size_t(std::max(pos, 0))])];
  };
  const MeshRecord a = mesh(4, 7);
  EXPECT_DOUBLE_EQ(a.Area, 400.0);
  EXPECT_DOUBLE_EQ(a.Xc, 1250.5);
  EXPECT_DOUBLE_EQ(a.Yc, -380.25);
  EXPECT_DOUBLE_EQ(a.Volume[1], 123.0);  // "%1.*f" with 0 digits wrote 123
  EXPECT_DOUBLE_EQ(a.Volume[2], 46.0);
  EXPECT_DOUBLE_EQ(a.Volume[18], 79.0);  // the editor's third fill item is 盛土
  EXPECT_DOUBLE_EQ(a.Volume[15], 169.0);
  EXPECT_DOUBLE_EQ(a.Volume[19], 79.0);
  const MeshRecord b = mesh(5, 7);
  EXPECT_DOUBLE_EQ(b.Area, 400.0);
  EXPECT_DOUBLE_EQ(b.Volume[1], -12.3);
  EXPECT_DOUBLE_EQ(b.Volume[18], -3.2);
  EXPECT_DOUBLE_EQ(b.Volume[19], -3.2);
}

}  // namespace
}  // namespace brasko
