#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/io/CsvGrid.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "support/ByteDigest.h"
#include "support/CsvTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteSjisFile;
using brasko_test::WriteWholeFile;

GridPointRecord Point(int32_t I, int32_t J, double plan, double ground) {
  GridPointRecord r;
  r.I = I;
  r.J = J;
  r.Value[0] = plan;
  r.Value[1] = ground;
  return r;
}

// The live point (I, J); fails the test when it is missing.
GridPointRecord Live(const Project& p, int32_t I, int32_t J) {
  GridPointRecord r;
  EXPECT_GE(GetGridPoint(p, I, J, r), 0) << I << "," << J;
  return r;
}

int32_t LiveCount(const Project& p) {
  int32_t n = 0;
  for (int32_t s = 0; s < p.GridPointCount; ++s) n += p.GridPointTable[std::size_t(s)].Status >= 0;
  return n;
}

TEST(CsvGrid, WriterGoldenBytes) {
  auto p = CsvProject();
  GridPointRecord a = Point(2, 1, 12.3456, 11.8);
  a.Value[2] = 10.5;
  a.Value[13] = 0.25;
  a.Value[16] = 0.01;
  a.Value[17] = -0.0004;
  a.Value[14] = 99;  // not in the file
  a.Value[19] = 99;
  ASSERT_EQ(PutGridPoint(*p, a), 1);
  GridPointRecord b = Point(1, 3, -1.5, 100);
  b.Value[12] = 0.3;
  ASSERT_EQ(PutGridPoint(*p, b), 1);
  ASSERT_EQ(PutGridPoint(*p, Point(1, 2, 5, 5)), 1);
  ASSERT_EQ(DeleteGridPoint(*p, 1, 2), 1);

  TempFolder dir;
  EXPECT_EQ(WriteGridCsv(*p, dir / "Koushi.csv"), 2);
  const std::string expected =
      "\"格子点標高リスト\"\r\n"
      "\"Ｉ\",\"Ｊ\",\"計 画 高\",\"地 盤 高\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\",\"中 硬 岩\",\"硬    岩\",\"予 備 １\","
      "\"予 備 ２\",\"予 備 ３\",\"予 備 ４\",\"予 備 ５\",\"予 備 ６\",\"表 土 厚\",\"構造残土\",\"踏込沈下\","
      "\"圧密沈下\"\r\n"
      "1,3,-1.500,100.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.300,0.000,0.000,0.000\r\n"
      "2,1,12.346,11.800,10.500,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.250,0.010,0.000\r\n";
  EXPECT_EQ(ReadWholeFile(dir / "Koushi.csv"), Sj(expected));
}

TEST(CsvGrid, EmptyGridWritesNoFileAndDeletedPointsOnlyTheHeaders) {
  auto p = CsvProject();
  TempFolder dir;
  EXPECT_EQ(WriteGridCsv(*p, dir / "a.csv"), 0);
  EXPECT_TRUE(dir.Entries().empty());

  ASSERT_EQ(PutGridPoint(*p, Point(1, 1, 1, 1)), 1);
  ASSERT_EQ(DeleteGridPoint(*p, 1, 1), 1);
  EXPECT_EQ(WriteGridCsv(*p, dir / "b.csv"), 0);
  const std::string text = ReadWholeFile(dir / "b.csv");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

  EXPECT_EQ(WriteGridCsv(*p, dir / "no_folder/c.csv"), -1);
}

TEST(CsvGrid, RoundTripIntoAFreshProject) {
  auto p = CsvProject();
  for (int32_t I = 1; I <= 6; ++I)
    for (int32_t J = 7; J >= 1; --J) {
      GridPointRecord r = Point(I, J, 100 + I * 0.125 + J * 0.001, 99 - I * 0.5);
      for (int v = 2; v <= 13; ++v) r.Value[v] = I * J * 0.01 + v;
      r.Value[16] = 0.005 * I;
      r.Value[17] = 0.002 * J;
      ASSERT_EQ(PutGridPoint(*p, r), 1);
    }
  ASSERT_EQ(DeleteGridPoint(*p, 3, 3), 1);
  TempFolder dir;
  ASSERT_EQ(WriteGridCsv(*p, dir / "g.csv"), 41);

  auto q = CsvProject();
  CsvReadReport report;
  EXPECT_EQ(ReadGridCsv(*q, dir / "g.csv", kCsvReplace, kCsvLaterWins, &report), 41);
  EXPECT_EQ(report.Skipped, 0);
  EXPECT_EQ(q->GridPointCount, 41);
  EXPECT_TRUE(GridIndexIsConsistent(*q));
  for (int32_t I = 1; I <= 6; ++I)
    for (int32_t J = 1; J <= 7; ++J) {
      GridPointRecord orig;
      if (GetGridPoint(*p, I, J, orig) < 0) {
        GridPointRecord none;
        EXPECT_LT(GetGridPoint(*q, I, J, none), 0);
        continue;
      }
      const GridPointRecord back = Live(*q, I, J);
      for (int v : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17})
        EXPECT_DOUBLE_EQ(back.Value[v], RoundValue(*p, orig.Value[v], kHeight)) << I << "," << J << " v" << v;
    }
  // The index lists the points in (I, J) order.
  for (int32_t k = 1; k < q->GridIndex.Count; ++k) {
    const auto& a = q->GridPointTable[std::size_t(q->GridIndex.Position[std::size_t(k - 1)])];
    const auto& b = q->GridPointTable[std::size_t(q->GridIndex.Position[std::size_t(k)])];
    EXPECT_TRUE(a.I < b.I || (a.I == b.I && a.J < b.J));
  }
}

TEST(CsvGrid, ReadsTheFilesTheSectionEditorWrites) {
  auto p = CsvProject();
  CsvReadReport report;
  ASSERT_EQ(ReadGridCsv(*p, std::string(KELVARO_TEST_DATA) + "/csv/tindel_grid.csv", kCsvReplace, kCsvLaterWins,
                        &report),
            3);
  EXPECT_EQ(report.Skipped, 0);
  const GridPointRecord a = Live(*p, 3, 4);
  EXPECT_DOUBLE_EQ(a.Value[0], 105.25);
  EXPECT_DOUBLE_EQ(a.Value[1], 104.1);
  EXPECT_DOUBLE_EQ(a.Value[12], 0.3);
  EXPECT_DOUBLE_EQ(a.Value[17], 0.02);
  EXPECT_DOUBLE_EQ(Live(*p, 3, 5).Value[12], 0.25);  // the line with two extra columns
  EXPECT_DOUBLE_EQ(Live(*p, 4, 4).Value[0], 106.125);  // the last line has no line end
}

// A layer switched on whose level reads 9999.90 (not determined: the
// section editor writes it for a layer its sections lack) at every line
// read is named in the report, upper layers first; a level given at one
// point, a layer switched off, a thickness or a layer the mapping leaves
// out is not.
TEST(CsvGrid, NamesTheLayersSwitchedOnThatNoPointDetermines) {
  auto line = [](int32_t j, const char* soft1, const char* soft2, const char* topsoil) {
    return platform::Format("3,%d,105.250,104.100,%s,%s,0,0,0,0,0,0,0,0,%s,0,0,0\n", j, soft1, soft2, topsoil);
  };
  struct Case {
    const char* name;
    std::string file;
    std::vector<int> off;        // items switched off
    bool mapped;                 // read through the field mapping (fields 5, 6 -> 軟岩Ⅰ, 軟岩Ⅱ unless left out)
    bool leaveOut6;              // the mapping leaves field 6 out
    std::vector<std::string> named;
  };
  const std::string both = line(4, "9999.900", "9999.9", "9999.9") + line(5, "9999.90", "9999.900", "0.3");
  const std::string oneGiven = line(4, "9999.9", "9999.9", "0.3") + line(5, "9999.9", "97.5", "0.3");
  const Case cases[] = {
      {"both undetermined", both, {}, false, false, {"軟 岩 Ⅰ", "軟 岩 Ⅱ"}},
      {"one point determines 軟岩Ⅱ", oneGiven, {}, false, false, {"軟 岩 Ⅰ"}},
      {"軟岩Ⅰ switched off", both, {2}, false, false, {"軟 岩 Ⅱ"}},
      {"all levels given", line(4, "100", "99", "0.3"), {}, false, false, {}},
      {"mapped", both, {}, true, false, {"軟 岩 Ⅰ", "軟 岩 Ⅱ"}},
      {"mapped without 軟岩Ⅱ", both, {}, true, true, {"軟 岩 Ⅰ"}},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = CsvProject();
    for (int item = 2; item <= 11; ++item) p->SoilLayers.ItemUsed[item] = 1;
    for (int item : c.off) p->SoilLayers.ItemUsed[item] = 0;
    WriteWholeFile(dir / "g.csv", c.file);
    CsvReadReport report;
    if (c.mapped) {
      LayerMapping mapping;
      mapping.fill(-1);
      mapping[2] = 0, mapping[3] = 1, mapping[4] = 2;
      if (!c.leaveOut6) mapping[5] = 3;
      ASSERT_GT(ReadGridCsvMapped(*p, dir / "g.csv", 2, mapping, &report), 0);
    } else {
      ASSERT_GT(ReadGridCsv(*p, dir / "g.csv", kCsvReplace, kCsvLaterWins, &report), 0);
    }
    EXPECT_EQ(report.UndeterminedLayers, c.named);
  }
}

TEST(CsvGrid, BadLinesAreCountedAndSkippedAndChangeNothingElse) {
  auto p = CsvProject();
  ASSERT_EQ(PutGridPoint(*p, Point(8, 8, 50, 49)), 1);
  std::string longLine = "9,9,1.5,2.5";
  while (longLine.size() < 4000) longLine += ",3";
  TempFolder dir;
  WriteSjisFile(dir / "bad.csv",
                "\"格子点標高リスト\"\r\n"
                "\"Ｉ\",\"Ｊ\",\"計 画 高\"\r\n"
                "5,7,12.3,11.8\r\n"         // 4 fields: every layer 0
                "40000,7,2,2\r\n"           // I out of range: never the previous line's I
                "6,7,1.5e3,2\r\n"           // an exponent
                "6,8,,2\r\n"                // an empty field is 0
                "6,9,abc,2\r\n"             // not a number
                "6,10,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n"  // 18 fields, 17th is 15
                "5.5,1,1,1\r\n"             // a grid number with a fraction
                "6,11,1\r\n"                // 3 fields
                "6,12,\"4\",5\r\n"          // a quoted number
                "-3,-4,1,2\r\n"             // negative grid numbers are numbers
                + longLine + "\r\n"
                "3,3,12.3,1e999\r\n"       // not finite
                ",,,\r\n"                   // only commas: no grid numbers, never (0, 0)
                "4,,1,2\r\n"                // an empty grid number
                " 7,7,1,2\r\n"              // a blank in front: counted, not passed over
                "７,8,1,2\r\n");            // a full-width digit
  CsvReadReport report;
  EXPECT_EQ(ReadGridCsv(*p, dir / "bad.csv", kCsvAdd, kCsvLaterWins, &report), 7);
  EXPECT_EQ(report.Skipped, 9);
  EXPECT_EQ(report.Refused, 0);
  EXPECT_FALSE(report.TableKept);

  const GridPointRecord a = Live(*p, 5, 7);
  EXPECT_DOUBLE_EQ(a.Value[0], 12.3);
  EXPECT_DOUBLE_EQ(a.Value[1], 11.8);
  for (int v = 2; v < kSoilItemSlots; ++v) EXPECT_EQ(a.Value[v], 0.0) << v;
  EXPECT_DOUBLE_EQ(Live(*p, 6, 7).Value[0], 1500.0);
  EXPECT_DOUBLE_EQ(Live(*p, 6, 8).Value[0], 0.0);
  EXPECT_DOUBLE_EQ(Live(*p, 6, 10).Value[16], 15.0);
  EXPECT_DOUBLE_EQ(Live(*p, 6, 12).Value[0], 4.0);
  EXPECT_DOUBLE_EQ(Live(*p, -3, -4).Value[1], 2.0);
  EXPECT_DOUBLE_EQ(Live(*p, 9, 9).Value[1], 2.5);
  EXPECT_DOUBLE_EQ(Live(*p, 8, 8).Value[0], 50.0);
  EXPECT_EQ(LiveCount(*p), 8);
  GridPointRecord none;
  EXPECT_LT(GetGridPoint(*p, 0, 0, none), 0);
}

TEST(CsvGrid, MethodAndPriority) {
  // The table holds (5,7) and a deleted (1,1); the file lists (5,7) twice,
  // (1,1) and the new (2,2) twice.
  TempFolder dir;
  WriteWholeFile(dir / "g.csv",
                 "5,7,1,1\r\n1,1,2,2\r\n2,2,3,3\r\n5,7,4,4\r\n2,2,5,5\r\n");
  struct Case {
    int32_t method, priority, stored;
    double p57, p11, p22;  // plan heights after the import; -1: not live
    int32_t live;
  };
  const Case cases[] = {
      {kCsvAdd, kCsvEarlierWins, 2, 9, 2, 3, 3},   // the table's (5,7) stays; (1,1) comes back
      {kCsvAdd, kCsvLaterWins, 5, 4, 2, 5, 3},     // every line overwrites
      {kCsvReplace, kCsvEarlierWins, 3, 1, 2, 3, 3},
      {kCsvReplace, kCsvLaterWins, 5, 4, 2, 5, 3},
  };
  for (const Case& c : cases) {
    auto p = CsvProject();
    ASSERT_EQ(PutGridPoint(*p, Point(5, 7, 9, 9)), 1);
    ASSERT_EQ(PutGridPoint(*p, Point(1, 1, 8, 8)), 1);
    ASSERT_EQ(DeleteGridPoint(*p, 1, 1), 1);
    SCOPED_TRACE(testing::Message() << "method " << c.method << " priority " << c.priority);
    EXPECT_EQ(ReadGridCsv(*p, dir / "g.csv", c.method, c.priority), c.stored);
    EXPECT_DOUBLE_EQ(Live(*p, 5, 7).Value[0], c.p57);
    EXPECT_DOUBLE_EQ(Live(*p, 1, 1).Value[0], c.p11);
    EXPECT_EQ(Live(*p, 1, 1).Status, 0);
    EXPECT_DOUBLE_EQ(Live(*p, 2, 2).Value[0], c.p22);
    EXPECT_EQ(LiveCount(*p), c.live);
    EXPECT_EQ(p->GridPointCount, 3);
    EXPECT_TRUE(GridIndexIsConsistent(*p));
  }
}

TEST(CsvGrid, NothingReadableLeavesTheTableAsItWas) {
  auto p = CsvProject();
  ASSERT_EQ(PutGridPoint(*p, Point(5, 7, 9, 9)), 1);
  TempFolder dir;
  // A block-volume file chosen by mistake: no line has a grid-point shape.
  WriteSjisFile(dir / "wrong.csv", "\"ブロック土量一覧表\"\r\nabc,def,1,2\r\n1,2,3\r\n");
  CsvReadReport report;
  EXPECT_EQ(ReadGridCsv(*p, dir / "wrong.csv", kCsvReplace, kCsvLaterWins, &report), 0);
  EXPECT_TRUE(report.TableKept);
  EXPECT_EQ(report.Skipped, 1);
  EXPECT_DOUBLE_EQ(Live(*p, 5, 7).Value[0], 9.0);
  EXPECT_EQ(p->GridPointCount, 1);

  EXPECT_EQ(ReadGridCsv(*p, dir / "missing.csv", kCsvReplace, kCsvLaterWins, &report), -1);
  EXPECT_EQ(p->GridPointCount, 1);
}

TEST(CsvGrid, AFullTableRefusesNewPointsButStillOverwrites) {
  auto p = CsvProject();
  for (int32_t k = 0; k < kMaxIndexedRecords; ++k) ASSERT_EQ(PutGridPoint(*p, Point(k / 300, k % 300, 1, 1)), 1);
  TempFolder dir;
  WriteWholeFile(dir / "g.csv", "0,5,7,7\n999,1,2,2\n999,2,3,3\n");
  CsvReadReport report;
  EXPECT_EQ(ReadGridCsv(*p, dir / "g.csv", kCsvAdd, kCsvLaterWins, &report), 1);
  EXPECT_EQ(report.Refused, 2);
  EXPECT_EQ(p->GridPointCount, kMaxIndexedRecords);
  EXPECT_DOUBLE_EQ(Live(*p, 0, 5).Value[0], 7.0);
}

TEST(CsvGrid, ShowsItsProgressText) {
  platform_test::PlatformDoubles doubles;
  auto p = CsvProject();
  TempFolder dir;
  WriteWholeFile(dir / "g.csv", "1,1,2,2\n");
  ASSERT_EQ(ReadGridCsv(*p, dir / "g.csv", kCsvAdd, kCsvLaterWins), 1);
  EXPECT_FALSE(doubles.progress.IsShown());
  EXPECT_EQ(doubles.progress.line1(), "格子点CSVファイル読込中");
}

// ---- Column mapping ------------------------------------------------------------

TEST(CsvGrid, MappedImportWritesOnlyTheMappedHeights) {
  auto p = CsvProject();
  GridPointRecord a = Point(5, 7, 10, 20);
  a.Value[2] = 30;
  a.Value[17] = 0.5;
  ASSERT_EQ(PutGridPoint(*p, a), 1);
  ASSERT_EQ(PutGridPoint(*p, Point(1, 1, 3, 3)), 1);
  ASSERT_EQ(DeleteGridPoint(*p, 1, 1), 1);

  LayerMapping mapping;
  mapping.fill(-1);
  mapping[3] = 0;   // field 4 (ground height) -> plan height
  mapping[16] = 2;  // field 17 (tread settlement) -> 軟岩Ⅰ
  TempFolder dir;
  // Field 3 is not a number, but it is not read.
  WriteWholeFile(dir / "m.csv",
                 "5,7,x,41,1,1,1,1,1,1,1,1,1,1,1,1,0.25,9\n"
                 "5,7,x,42,1,1,1,1,1,1,1,1,1,1,1,1,0.5\n"
                 "1,1,x,43\n"
                 "2,2,x,44\n"
                 "3,3,1,not\n");

  auto q = std::make_unique<Project>(*p);
  CsvReadReport report;
  EXPECT_EQ(ReadGridCsvMapped(*q, dir / "m.csv", 1, mapping, &report), 2);
  EXPECT_EQ(report.Skipped, 1);
  const GridPointRecord b = Live(*q, 5, 7);
  EXPECT_DOUBLE_EQ(b.Value[0], 42.0);  // the later line wins
  EXPECT_DOUBLE_EQ(b.Value[1], 20.0);
  EXPECT_DOUBLE_EQ(b.Value[2], 0.5);
  EXPECT_DOUBLE_EQ(b.Value[17], 0.5);  // not mapped: kept
  GridPointRecord none;
  EXPECT_LT(GetGridPoint(*q, 1, 1, none), 0);  // mode 1: deleted points stay deleted
  EXPECT_LT(GetGridPoint(*q, 2, 2, none), 0);

  EXPECT_EQ(ReadGridCsvMapped(*p, dir / "m.csv", 2, mapping), 4);
  const GridPointRecord c = Live(*p, 1, 1);  // a deleted point starts from zero
  EXPECT_DOUBLE_EQ(c.Value[0], 43.0);
  EXPECT_DOUBLE_EQ(c.Value[1], 0.0);
  EXPECT_DOUBLE_EQ(Live(*p, 2, 2).Value[0], 44.0);
  EXPECT_TRUE(GridIndexIsConsistent(*p));
}

TEST(CsvGrid, LayerMappingFromTheComboTexts) {
  EXPECT_EQ(LayerItemTexts().size(), 17u);
  for (const char* t : LayerItemTexts()) EXPECT_EQ(Sj(t).size(), 8u) << t;
  const int32_t expected[17] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};
  for (int t = 0; t < 17; ++t) EXPECT_EQ(LayerItemValueIndex(t), expected[t]) << t;

  std::vector<std::string> combos(16, "--------");
  LayerMapping m;
  EXPECT_EQ(BuildLayerMapping(combos, m), LayerMappingProblem::kMissing);

  combos[1] = "計 画 高";   // ComboBox2: field index 3 (地盤高 of the file)
  combos[15] = "圧密沈下";  // ComboBox16: field index 17
  combos[4] = "硬 岩";      // typed by the user: maps nothing
  ASSERT_EQ(BuildLayerMapping(combos, m), LayerMappingProblem::kNone);
  for (int f = 0; f < kLayerMappingSize; ++f) {
    const int32_t want = f == 3 ? 0 : f == 17 ? 17 : -1;
    EXPECT_EQ(m[std::size_t(f)], want) << f;
  }

  combos[0] = "圧密沈下";
  EXPECT_EQ(BuildLayerMapping(combos, m), LayerMappingProblem::kDuplicate);
}

// ---- Whole tables ----------------------------------------------------------------

// A digest of everything an import leaves in the grid tables, to the last bit.
uint64_t GridTablesDigest(const Project& p, int32_t stored, const CsvReadReport& r) {
  brasko_test::ByteDigest d;
  for (int64_t v : {int64_t(stored), int64_t(r.Skipped), int64_t(r.Refused), int64_t(r.TableKept),
                    int64_t(p.GridPointCount), int64_t(p.GridPointCapacity), int64_t(p.GridPointTable.size()),
                    int64_t(p.GridIndex.Count), int64_t(p.PlanRegionPoints.Count)})
    d.Int(v);
  d.Bytes(p.GridPointTable.data(), p.GridPointTable.size() * sizeof(GridPointRecord));
  d.Bytes(p.GridIndex.Position.data(), p.GridIndex.Position.size() * sizeof(int32_t));
  d.Bytes(p.PlanRegionPoints.Position.data(), p.PlanRegionPoints.Position.size() * sizeof(int32_t));
  return d.h;
}

// `n` points (I, J) = (k / 80, k % 80) from `first` on, in random order, with
// heights on four decimals so that rounding has work to do; every tenth
// point listed twice with other heights, and a line that cannot be read.
std::string RandomOrderGrid(int first, int n, uint32_t seed) {
  return brasko_test::RandomOrderCsv(
      first, n, seed, kGridCsvFields - 2, -50000,
      [](int k) { return std::to_string(k / 80) + "," + std::to_string(k % 80); }, "7,x,1,1");
}

// Imports of thousands of points in random order, into empty, partly and
// nearly full tables, by every method, priority and mapping, leave the
// tables exactly as they always did (the digests were taken before the
// staged table got its room at once). The table grows in place, within the
// room of the most points a table holds (grown by doubling its storage, a
// table near that limit took room for twice as many).
TEST(CsvGrid, ImportsLeaveTheTablesAsTheyAlwaysDid) {
  struct Case {
    const char* name;
    int held;        // points imported (replace) before: (k / 80, k % 80), k from 0
    int first;       // the file's first point: 5,000 from k = first on
    bool region;     // a plan region over some of the held points, and some deleted
    int32_t method;  // -1, -2: the mapped import in mode 1, 2
    int32_t priority;
    int32_t stored;
    uint64_t digest;
  };
  const Case cases[] = {
      {"ReplaceIntoEmpty", 0, 1000, false, kCsvReplace, kCsvLaterWins, 5500, 0xb75fde0f7a1219b2ull},
      {"ReplaceOverHeld", 3000, 1000, true, kCsvReplace, kCsvEarlierWins, 5000, 0xc381f62a53ee7235ull},
      {"AddOverHeldLaterWins", 3000, 1000, true, kCsvAdd, kCsvLaterWins, 5500, 0x2c9e6f6c85d58078ull},
      {"AddOverHeldEarlierWins", 3000, 1000, true, kCsvAdd, kCsvEarlierWins, 3054, 0xb72484c9e9405802ull},
      {"AddUpToTheLimit", 62000, 61000, false, kCsvAdd, kCsvLaterWins, 3608, 0x276b77ed730328bdull},
      {"MappedOverwriteOnly", 3000, 1000, true, -1, kCsvLaterWins, 2140, 0x64b4d9435f84a60ull},
      {"MappedAddingPoints", 3000, 1000, true, -2, kCsvLaterWins, 5500, 0xdbb67b7832633882ull},
  };
  TempFolder dir;
  LayerMapping mapping;
  mapping.fill(-1);
  mapping[2] = 1;
  mapping[3] = 0;
  mapping[9] = 5;
  mapping[17] = 17;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = CsvProject();
    if (c.held > 0) {
      WriteWholeFile(dir / "held.csv", RandomOrderGrid(0, c.held, 3));
      ASSERT_GT(ReadGridCsv(*p, dir / "held.csv", kCsvReplace, kCsvLaterWins), 0);
    }
    if (c.region) {
      for (int32_t k = 0; k < 40; ++k) p->PlanRegionPoints.Position[std::size_t(k)] = 50 * k;
      p->PlanRegionPoints.Count = 40;
      for (int32_t k = 0; k < 3000; k += 37) ASSERT_EQ(DeleteGridPoint(*p, k / 80, k % 80), 1);
    }
    WriteWholeFile(dir / "g.csv", RandomOrderGrid(c.first, 5000, 7));
    CsvReadReport report;
    const int32_t stored = c.method >= 0 ? ReadGridCsv(*p, dir / "g.csv", c.method, c.priority, &report)
                                         : ReadGridCsvMapped(*p, dir / "g.csv", -c.method, mapping, &report);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(report.Skipped, 1);
    EXPECT_TRUE(GridIndexIsConsistent(*p));
    EXPECT_EQ(GridTablesDigest(*p, stored, report), c.digest);
    EXPECT_LE(p->GridPointTable.capacity(), std::size_t(kMaxIndexedRecords));
  }
}

}  // namespace
}  // namespace brasko
