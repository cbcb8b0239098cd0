/*
 * Tests for writing and importing the mesh and block volume CSV files: the exact bytes each writer
 * puts out, the six table kinds, and files read back on the ground or converted basis. They also
 * check which data lines an import takes or skips, how registered sections filter lines, and how
 * add or replace with earlier or later priority decide the stored count. Helpers build keyed
 * records, split a written file into fields, and turn a FindMesh position into a slot through
 * MeshIndex.Position; that slot indexes the ground, converted and after-haul mesh tables alike.
 * The last test hashes every table after large random-order imports and compares the hash to fixed
 * digests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/app/CsvImport.h"
#include "brasko/calc/ConvertedTables.h"
#include "brasko/io/CsvLine.h"
#include "brasko/io/CsvVolume.h"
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

// Only the three keys are set; area, centroids and volumes keep the record's defaults, so a test
// sets just the values it checks.
MeshRecord Mesh(int32_t I, int32_t J, int32_t section) {
  MeshRecord m;
  m.I = I;
  m.J = J;
  m.Section = section;
  return m;
}

// The rectangle runs from I = number to number + 4 and J 1 to 5; block 7 gives "7,1,11,5", as in
// the block golden bytes.
BlockRecord Block(int32_t section, int32_t number) {
  BlockRecord b;
  b.Section = section;
  b.BlockNumber = number;
  b.Imin = number;
  b.Jmin = 1;
  b.Imax = number + 4;
  b.Jmax = 5;
  return b;
}

// The data lines of a written file, split into fields (title and column
// names left out).
std::vector<std::vector<std::string>> DataLines(const std::string& path) {
  // Stays empty when the file cannot be read; EXPECT_TRUE then fails the test, so callers that
  // index into the result guard with a size check first.
  std::vector<std::vector<std::string>> out;
  EXPECT_TRUE(ForEachCsvDataLine(path, [&](const std::vector<CsvField>& f) {
    std::vector<std::string> texts;
    for (const CsvField& x : f) texts.push_back(x.text);
    out.push_back(texts);
  }));
  return out;
}

// On a miss FindMesh gives a negative position; the expectation records the failure and std::max
// clamps it to 0, so the lookup does not index Position with -1.
const MeshRecord& GroundMesh(const Project& p, int32_t I, int32_t J, int32_t S) {
  const int32_t pos = FindMesh(p, I, J, S);
  EXPECT_GE(pos, 0) << I << "," << J << "," << S;
  return p.MeshGroundTable[std::size_t(p.MeshIndex.Position[std::size_t(std::max(pos, 0))])];
}

// Unlike GroundMesh there is no guard here: the caller must know the mesh exists, or the negative
// position is cast and used as an index.
int32_t SlotOf(const Project& p, int32_t I, int32_t J, int32_t S) {
  return p.MeshIndex.Position[std::size_t(FindMesh(p, I, J, S))];
}

TEST(CsvVolume, MeshWriterGoldenBytes) {
  auto p = CsvProject();
  MeshRecord a = Mesh(2, 3, 0);
  a.Area = 100.004;
  a.Xc = 10.5;
  a.Yc = 20.25;
  a.Zc = 5.125;
  a.Volume[1] = 12.34;
  a.Volume[2] = 1.06;
  a.Volume[3] = 2.0;  // not in use, written as stored
  a.Volume[13] = 0.5;
  // The written cut total 15.9 is 12.34 + 1.06 + 2.0 + 0.5, so it is summed from the stored items,
  // item 3 included, and this 999 never reaches the file.
  a.Volume[15] = 999;  // totals are re-summed
  a.Xb = 1;
  a.Yb = 2;
  a.Zb = 3;
  a.Volume[16] = 0.04;
  // The fill total 7.3 comes from 0.04 + 7.25; the lone 7.25 also prints as 7.3.
  a.Volume[18] = 7.25;
  ASSERT_EQ(PutMesh(*p, a), 1);
  MeshRecord b = Mesh(1, 5, 0);
  b.Volume[1] = 1;
  ASSERT_EQ(PutMesh(*p, b), 1);
  // The row count returned below stays 2 because this mesh's section is absent from the section
  // table.
  ASSERT_EQ(PutMesh(*p, Mesh(1, 1, 2)), 1);  // no section 2 is registered: not written

  TempFolder dir;
  // Table kind 0 selects the ground table, and the mesh writer returns the number of data rows
  // written.
  EXPECT_EQ(WriteMeshVolumeCsv(*p, dir / "MeshB_2.csv", 0), 2);
  const std::string expected =
      "\"メッシュ土量一覧表（メッシュ内運土前－地山）\"\r\n"
      "\"工区番号\",\"Ｉ\",\"Ｊ\",\"面　　積\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"土    砂\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\","
      "\"中 硬 岩\",\"硬    岩\",\"予 備 １\",\"予 備 ２\",\"予 備 ３\",\"予 備 ４\",\"予 備 ５\",\"予 備 ６\","
      "\"表 土 厚\",\"構造残土\",\"切 土 計\",\"Ｘｂ\",\"Ｙｂ\",\"Ｚｂ\",\"踏込沈下\",\"圧密沈下\",\"盛    土\","
      "\"盛 土 計\"\r\n"
      "0,1,5,0.00,0.000,0.000,0.000,1.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,1.0,0.000,0.000,0.000,"
      "0.0,0.0,0.0,0.0\r\n"
      "0,2,3,100.00,10.500,20.250,5.125,12.3,1.1,2.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.5,15.9,1.000,2.000,"
      "3.000,0.0,0.0,7.3,7.3\r\n";
  EXPECT_EQ(ReadWholeFile(dir / "MeshB_2.csv"), Sj(expected));
}

// With sections registered as 2 then 1, the rows follow that registration order, not the section
// values.
TEST(CsvVolume, BlockWriterGoldenBytes) {
  auto p = CsvProject();
  p->SectionCount = 2;
  p->SectionTable[0].SectionNumber = 2;
  p->SectionTable[1].SectionNumber = 1;
  BlockRecord a = Block(1, 7);
  a.Area = 250.5;
  a.Volume[1] = 100.25;
  a.Volume[18] = 3;
  // PutBlock with -1 returns 0 here on success; it is not a slot number.
  ASSERT_EQ(PutBlock(*p, -1, a), 0);
  ASSERT_EQ(PutBlock(*p, -1, Block(2, 3)), 0);
  // The copies fill the converted and after-haul stages, so kind 4 writes the ground values
  // unchanged.
  p->BlockConvertedTable = p->BlockGroundTable;
  p->BlockAfterHaulTable = p->BlockGroundTable;

  TempFolder dir;
  // The block writer returns 0 after writing, unlike the mesh writer's row count.
  EXPECT_EQ(WriteBlockVolumeCsv(*p, dir / "BlockA_3.csv", 4), 0);
  // The sand 100.25 is written as 100.3 in both the item and the cut-total columns; the tie is
  // rounded up.
  const std::string expected =
      "\"ブロック土量一覧表（ブロック内運土後－換算）\"\r\n"
      "\"工区番号\",\"B.No\",\"Imin\",\"Jmin\",\"Imax\",\"Jmax\",\"面　　積\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"土    砂\","
      "\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\",\"中 硬 岩\",\"硬    岩\",\"予 備 １\",\"予 備 ２\",\"予 備 ３\",\"予 備 ４\","
      "\"予 備 ５\",\"予 備 ６\",\"表 土 厚\",\"構造残土\",\"切 土 計\",\"Ｘｂ\",\"Ｙｂ\",\"Ｚｂ\",\"踏込沈下\","
      "\"圧密沈下\",\"盛    土\",\"盛 土 計\"\r\n"
      "2,3,3,1,7,5,0.00,0.000,0.000,0.000,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.000,0.000,"
      "0.000,0.0,0.0,0.0,0.0\r\n"
      "1,7,7,1,11,5,250.50,0.000,0.000,0.000,100.3,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,100.3,0.000,"
      "0.000,0.000,0.0,0.0,3.0,3.0\r\n";
  EXPECT_EQ(ReadWholeFile(dir / "BlockA_3.csv"), Sj(expected));
}

// With no records, both writers return 0 and create no file.
TEST(CsvVolume, EmptyTablesWriteNoFile) {
  auto p = CsvProject();
  TempFolder dir;
  EXPECT_EQ(WriteMeshVolumeCsv(*p, dir / "m.csv", 0), 0);
  EXPECT_EQ(WriteBlockVolumeCsv(*p, dir / "b.csv", 0), 0);
  EXPECT_TRUE(dir.Entries().empty());
  ASSERT_EQ(PutMesh(*p, Mesh(1, 1, 0)), 1);
  // Kind 6 lies past the six kinds the writer knows, so it returns -1, as it does for a folder
  // that does not exist.
  EXPECT_EQ(WriteMeshVolumeCsv(*p, dir / "m.csv", 6), -1);
  EXPECT_EQ(WriteMeshVolumeCsv(*p, dir / "none/m.csv", 0), -1);
}

// The rates in the comments below give item 1 as 10 on the ground basis, 10 × 0.9 = 9 after haul
// and 10 × 1.25 = 12.5 for the in-haul rate.
TEST(CsvVolume, TableKindsConvertACopyOfTheRecord) {
  auto p = CsvProject();
  MeshRecord m = Mesh(1, 1, 0);
  m.Volume[1] = 10;  // sand: after haul 0.9, in haul 1.25
  m.Volume[13] = 4;  // structure residue: after-haul rate 0
  ASSERT_EQ(PutMesh(*p, m), 1);
  BuildConvertedMeshTables(*p);
  // Item 13 is 0 in the after-haul table built above, since its rate is 0; setting it to 3 makes
  // kind 4 show this stored value (item13[4] = 3) rather than a conversion of the ground 4.
  p->MeshAfterHaulTable[0].Volume[13] = 3;
  const MeshRecord groundBefore = p->MeshGroundTable[0];

  // Item 1 (field 8) and item 13 (field 20) and the cut total (field 21).
  const double item1[6] = {10.0, 9.0, 12.5, 10.0, 9.0, 12.5};
  const double item13[6] = {4.0, 0.0, 4.0, 0.0, 3.0, 0.0};
  TempFolder dir;
  // Each kind rewrites the same file with the one mesh; the field indices below are zero-based.
  for (int t = 0; t < kVolumeTableKinds; ++t) {
    ASSERT_EQ(WriteMeshVolumeCsv(*p, dir / "m.csv", t), 1);
    const auto lines = DataLines(dir / "m.csv");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][7], platform::Format("%.1f", item1[t])) << t;
    EXPECT_EQ(lines[0][19], platform::Format("%.1f", item13[t])) << t;
    // The cut total is item 1 plus item 13 because every other item is 0: kind 2 gives 12.5 + 4 =
    // 16.5.
    EXPECT_EQ(lines[0][20], platform::Format("%.1f", item1[t] + item13[t])) << t;
  }
  // Writing converted copies: the stored ground and after-haul records keep their values.
  EXPECT_EQ(p->MeshGroundTable[0].Volume[1], groundBefore.Volume[1]);
  EXPECT_EQ(p->MeshAfterHaulTable[0].Volume[13], 3.0);
}

// Nine meshes with distinct volumes: item 1 is 10I + J, so mesh (2,3) has 23 and item 2 has 2.5 ×
// 3 = 7.5.
TEST(CsvVolume, ConvertedExportReadsBackOnTheConvertedBasis) {
  auto p = CsvProject();
  for (int32_t I = 1; I <= 3; ++I)
    for (int32_t J = 1; J <= 3; ++J) {
      MeshRecord m = Mesh(I, J, 0);
      m.Area = 100 - I;
      m.Xc = I * 10.125;
      m.Yc = J * 10.25;
      m.Zc = 50.5;
      m.Volume[1] = 10 * I + J;
      m.Volume[2] = 2.5 * J;
      m.Volume[13] = 1;
      m.Volume[18] = I == J ? 4.0 : 0.0;
      ASSERT_EQ(PutMesh(*p, m), 1);
    }
  BuildConvertedMeshTables(*p);
  TempFolder dir;
  // Kind 1 writes the converted table; the import below reads it with basis 1, as converted
  // volumes.
  ASSERT_EQ(WriteMeshVolumeCsv(*p, dir / "MeshB_3.csv", 1), 9);

  auto q = CsvProject();
  CsvReadReport report;
  // On the converted basis the file's volumes become the converted table, and the ground table is
  // rebuilt by dividing by each item's rate.
  ASSERT_EQ(ImportMeshVolumeCsv(*q, dir / "MeshB_3.csv", kCsvReplace, kCsvLaterWins, 1, &report), 9);
  EXPECT_EQ(report.Skipped, 0);
  EXPECT_EQ(q->MeshCount, 9);
  for (int32_t I = 1; I <= 3; ++I)
    for (int32_t J = 1; J <= 3; ++J) {
      const int32_t ps = SlotOf(*p, I, J, 0);
      const int32_t qs = SlotOf(*q, I, J, 0);
      const MeshRecord& pc = p->MeshConvertedTable[std::size_t(ps)];
      const MeshRecord& qc = q->MeshConvertedTable[std::size_t(qs)];
      const MeshRecord& qg = q->MeshGroundTable[std::size_t(qs)];
      for (int i : {1, 2, 13, 16, 18}) EXPECT_DOUBLE_EQ(qc.Volume[i], pc.Volume[i]) << I << J << " item " << i;
      EXPECT_DOUBLE_EQ(qc.CutTotal, pc.CutTotal);
      EXPECT_DOUBLE_EQ(qc.Area, pc.Area);
      // The centroid comes back as the writer printed it, rounded to the coordinate digits.
      EXPECT_DOUBLE_EQ(qc.Xc, RoundValue(*p, pc.Xc, kCoordinate));
      EXPECT_DOUBLE_EQ(qg.Volume[1], RoundValue(*q, pc.Volume[1] / 0.9, kVolume));
      EXPECT_DOUBLE_EQ(qg.Volume[2], RoundValue(*q, pc.Volume[2] / 1.2, kVolume));
      // A rate of 0 cannot be divided back, so structure residue reads as 0 on the ground basis.
      EXPECT_EQ(qg.Volume[13], 0.0);  // rate 0
      // After an import the after-haul stage starts equal to the converted one.
      EXPECT_EQ(q->MeshAfterHaulTable[std::size_t(qs)].Volume[1], qc.Volume[1]);
    }

  // A ground export reads back as the same ground volumes.
  ASSERT_EQ(WriteMeshVolumeCsv(*p, dir / "MeshB_2.csv", 0), 9);
  auto r = CsvProject();
  ASSERT_EQ(ImportMeshVolumeCsv(*r, dir / "MeshB_2.csv", kCsvReplace, kCsvLaterWins, 0), 9);
  // Ground export and ground import: mesh (2,3) keeps 23 and 7.5, and its converted sand is
  // rebuilt as 23 × 0.9 = 20.7.
  const MeshRecord& g = GroundMesh(*r, 2, 3, 0);
  EXPECT_DOUBLE_EQ(g.Volume[1], 23.0);
  EXPECT_DOUBLE_EQ(g.Volume[2], 7.5);
  EXPECT_DOUBLE_EQ(r->MeshConvertedTable[std::size_t(SlotOf(*r, 2, 3, 0))].Volume[1], 20.7);
}

TEST(CsvVolume, MeshLinesTakeUsedItemsAndIgnoreTheFileTotals) {
  auto p = CsvProject();
  TempFolder dir;
  // Item 3 (軟岩Ⅱ) is not in use; the file's totals disagree with the items.
  WriteWholeFile(dir / "m.csv",
                 "0,4,5,100.004,1.00049,2,3,10.04,2,7,0,0,0,0,0,0,0,0,0,1,999,4,5,6,0.5,0.3,8,999\r\n"
                 "0,4,6,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"            // 27 fields
                 "0,4,7,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"        // 29 fields
                 "0,4.5,8,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"      // fractional J
                 // Text in the totals and in items not in use: fields never read.
                 "0,4,9,100,1,2,3,10,2,abc,0,0,0,0,0,0,0,0,0,1,total,4,5,6,0.5,x,8,total\r\n");
  CsvReadReport report;
  // Only lines of exactly 28 fields with integer keys are taken; the 27-field, 29-field and
  // fractional-J lines make the three skips.
  ASSERT_EQ(ImportMeshVolumeCsv(*p, dir / "m.csv", kCsvAdd, kCsvLaterWins, 0, &report), 2);
  EXPECT_EQ(report.Skipped, 3);
  // Totals are re-summed from the items in use: cut 10 + 2 + 1 = 13 and fill 0.5 + 8 = 8.5, so the
  // text in item 3, item 17 and both total fields never stops the line.
  EXPECT_DOUBLE_EQ(GroundMesh(*p, 4, 9, 0).Volume[15], 13.0);
  EXPECT_DOUBLE_EQ(GroundMesh(*p, 4, 9, 0).Volume[19], 8.5);
  const MeshRecord& m = GroundMesh(*p, 4, 5, 0);
  // Values are rounded as read: 100.004 becomes 100.0, 1.00049 becomes 1.0 and 10.04 becomes 10.0.
  EXPECT_DOUBLE_EQ(m.Area, 100.0);
  EXPECT_DOUBLE_EQ(m.Xc, 1.0);
  EXPECT_DOUBLE_EQ(m.Volume[1], 10.0);
  EXPECT_DOUBLE_EQ(m.Volume[2], 2.0);
  // The file gave 7 for item 3 and 0.3 for item 17; items not in use are stored as 0.
  EXPECT_EQ(m.Volume[3], 0.0);
  EXPECT_DOUBLE_EQ(m.Volume[13], 1.0);
  EXPECT_DOUBLE_EQ(m.Volume[15], 13.0);
  EXPECT_DOUBLE_EQ(m.CutTotal, 13.0);
  EXPECT_DOUBLE_EQ(m.Volume[16], 0.5);
  EXPECT_EQ(m.Volume[17], 0.0);
  EXPECT_DOUBLE_EQ(m.Volume[19], 8.5);
  EXPECT_DOUBLE_EQ(m.FillTotal, 8.5);
  EXPECT_DOUBLE_EQ(m.Zb, 6.0);
}

// Section 0 also counts as unregistered once sections exist; the notice is shown once however many
// lines it covers.
TEST(CsvVolume, UnregisteredSectionsAreSkippedAndReportedOnce) {
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, "登録されていない工区番号のﾃﾞｰﾀは読み込んでいません。",
                          platform::kCaptionNotice);
  auto p = CsvProject();
  // Section 2 is listed twice; the writer below still puts out each mesh once.
  p->SectionCount = 3;
  p->SectionTable[0].SectionNumber = 2;
  p->SectionTable[1].SectionNumber = 1;
  p->SectionTable[2].SectionNumber = 2;
  std::string file;  // 28 fields per line: section, I 1, J = section, 25 ones
  // Lines for sections 1 and 2 are stored; 3, 0 and 3 are the three unregistered lines.
  for (int s : {1, 3, 0, 3, 2}) {
    file += platform::Format("%d,1,%d", s, s);
    for (int k = 0; k < 25; ++k) file += ",1";
    file += "\n";
  }
  TempFolder dir;
  WriteWholeFile(dir / "m.csv", file);
  CsvReadReport report;
  EXPECT_EQ(ImportMeshVolumeCsv(*p, dir / "m.csv", kCsvReplace, kCsvLaterWins, 0, &report), 2);
  EXPECT_EQ(report.Unregistered, 3);
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::Exclamation);

  // Written per section pass: section 2 first, then 1.
  ASSERT_EQ(WriteMeshVolumeCsv(*p, dir / "out.csv", 0), 2);
  const auto out = DataLines(dir / "out.csv");
  EXPECT_EQ(out[0][0], "2");
  EXPECT_EQ(out[1][0], "1");
}

TEST(CsvVolume, MeshPriorityAndReplace) {
  TempFolder dir;
  std::string file;
  // Each line is section 0, I 7, J, area 1, three zero centroids, sand v, then 20 zeros: 28 fields
  // in all.
  for (double v : {1.0, 2.0, 3.0}) {
    const int J = v == 2.0 ? 9 : 8;
    file += platform::Format("0,7,%d,1,0,0,0,%.1f", J, v);
    for (int k = 0; k < 20; ++k) file += ",0";
    file += "\n";
  }
  WriteWholeFile(dir / "m.csv", file);  // (7,8) with 1 then 3, (7,9) with 2

  struct Case {
    int32_t method, priority, stored;
    double v78;
    int32_t count;
  };
  // The stored count includes overwrites. Add, earlier wins keeps the held 5 and stores only
  // (7,9). Add, later wins stores all three lines and ends on 3. Replace drops the held (1,1),
  // leaving two meshes; earlier wins keeps the file's first (7,8) value, 1.
  for (const Case& c : {Case{kCsvAdd, kCsvEarlierWins, 1, 5.0, 3}, Case{kCsvAdd, kCsvLaterWins, 3, 3.0, 3},
                        Case{kCsvReplace, kCsvEarlierWins, 2, 1.0, 2}, Case{kCsvReplace, kCsvLaterWins, 3, 3.0, 2}}) {
    auto p = CsvProject();
    MeshRecord old = Mesh(7, 8, 0);
    old.Volume[1] = 5;
    ASSERT_EQ(PutMesh(*p, old), 1);
    ASSERT_EQ(PutMesh(*p, Mesh(1, 1, 0)), 1);
    SCOPED_TRACE(testing::Message() << c.method << "/" << c.priority);
    EXPECT_EQ(ImportMeshVolumeCsv(*p, dir / "m.csv", c.method, c.priority, 0), c.stored);
    EXPECT_DOUBLE_EQ(GroundMesh(*p, 7, 8, 0).Volume[1], c.v78);
    EXPECT_EQ(p->MeshCount, c.count);
    EXPECT_TRUE(MeshIndexIsConsistent(*p));
    // The converted stage is rebuilt from the new ground sand with the 0.9 rate.
    EXPECT_DOUBLE_EQ(p->MeshConvertedTable[std::size_t(SlotOf(*p, 7, 8, 0))].Volume[1],
                     RoundValue(*p, c.v78 * 0.9, kVolume));
  }

  // Replace with nothing readable keeps every mesh stage as it was.
  auto p = CsvProject();
  MeshRecord old = Mesh(7, 8, 0);
  old.Volume[1] = 5;
  ASSERT_EQ(PutMesh(*p, old), 1);
  p->MeshAfterHaulTable[0].Volume[1] = 4.5;  // a mesh-internal haul result
  // A 4-field line is never a data line, so this file gives no readable line.
  WriteWholeFile(dir / "grid.csv", "1,1,2,2\n");
  CsvReadReport report;
  // Replace with nothing read keeps the old tables and reports it, and does not rebuild the
  // after-haul stage, so the 4.5 survives.
  EXPECT_EQ(ImportMeshVolumeCsv(*p, dir / "grid.csv", kCsvReplace, kCsvLaterWins, 0, &report), 0);
  EXPECT_TRUE(report.TableKept);
  EXPECT_EQ(report.Skipped, 1);
  EXPECT_EQ(p->MeshCount, 1);
  EXPECT_DOUBLE_EQ(p->MeshAfterHaulTable[0].Volume[1], 4.5);
  // A file that cannot be opened returns -1 and leaves the table as it was.
  EXPECT_EQ(ImportMeshVolumeCsv(*p, dir / "missing.csv", kCsvReplace, kCsvLaterWins, 0), -1);
  EXPECT_EQ(p->MeshCount, 1);
}

TEST(CsvVolume, ReadsTheMeshFilesTheSectionEditorWrites) {
  auto p = CsvProject();
  CsvReadReport report;
  ASSERT_EQ(ImportMeshVolumeCsv(*p, std::string(KELVARO_TEST_DATA) + "/csv/tindel_mesh.csv", kCsvReplace,
                              kCsvLaterWins, 0, &report),
            3);
  EXPECT_EQ(report.Skipped, 0);
  EXPECT_DOUBLE_EQ(GroundMesh(*p, 1, 1, 0).Volume[1], 12.5);
  EXPECT_DOUBLE_EQ(GroundMesh(*p, 1, 2, 0).Volume[18], 8.2);
  EXPECT_DOUBLE_EQ(GroundMesh(*p, 2, 1, 0).Area, 50.5);  // the last line has no line end
}

// ---- Blocks ----------------------------------------------------------------------

std::string BlockLine(int32_t section, int32_t number, double sand) {
  // Section, number, rectangle 1,1 to 5,5, area 25, three zero centroids, sand, then 20 zeros: 31
  // fields, one per block column.
  std::string line = platform::Format("%d,%d,1,1,5,5,25,0,0,0,%.1f", section, number, sand);
  for (int k = 0; k < 20; ++k) line += ",0";
  return line + "\n";
}

TEST(CsvVolume, BlockImportSortsAndRebuildsTheOtherStages) {
  auto p = CsvProject();
  TempFolder dir;
  // The last line is too short and is the one skip; block 5 appears twice, so 3 lines are stored
  // for 2 blocks.
  WriteWholeFile(dir / "b.csv", BlockLine(0, 5, 10) + BlockLine(0, 2, 20) + BlockLine(0, 5, 30) + "0,1,1\n");
  CsvReadReport report;
  // The block table is sorted by number after the import, and the converted, after-haul and
  // remaining stages are rebuilt from it.
  ASSERT_EQ(ImportBlockVolumeCsv(*p, dir / "b.csv", kCsvReplace, kCsvLaterWins, 0, &report), 3);
  EXPECT_EQ(report.Skipped, 1);
  ASSERT_EQ(p->BlockCount, 2);
  EXPECT_EQ(p->BlockGroundTable[0].BlockNumber, 2);
  EXPECT_EQ(p->BlockGroundTable[1].BlockNumber, 5);
  EXPECT_DOUBLE_EQ(p->BlockGroundTable[1].Volume[1], 30.0);  // the later line overwrote
  // Converted sand is 30 × 0.9 = 27, and the remaining stage of block 2 is 20 × 0.9 = 18.
  EXPECT_DOUBLE_EQ(p->BlockConvertedTable[1].Volume[1], 27.0);
  EXPECT_DOUBLE_EQ(p->BlockAfterHaulTable[1].CutTotal, 27.0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[1], 18.0);

  auto q = CsvProject();
  // Earlier wins refuses the second block 5 line, so 2 are stored and the block keeps its first
  // value, 10.
  ASSERT_EQ(ImportBlockVolumeCsv(*q, dir / "b.csv", kCsvReplace, kCsvEarlierWins, 1), 2);
  EXPECT_DOUBLE_EQ(q->BlockConvertedTable[1].Volume[1], 10.0);  // converted as read
  EXPECT_DOUBLE_EQ(q->BlockGroundTable[1].Volume[1], 11.1);     // 10 / 0.9

  // Two sections, listed out of order: sorted by section, then number.
  p->SectionCount = 2;
  p->SectionTable[0].SectionNumber = 2;
  p->SectionTable[1].SectionNumber = 1;
  WriteWholeFile(dir / "s.csv", BlockLine(2, 5, 1) + BlockLine(1, 7, 1));
  ASSERT_EQ(ImportBlockVolumeCsv(*p, dir / "s.csv", kCsvReplace, kCsvLaterWins, 0), 2);
  EXPECT_EQ(p->BlockGroundTable[0].Section, 1);
  EXPECT_EQ(p->BlockGroundTable[0].BlockNumber, 7);
  EXPECT_EQ(p->BlockGroundTable[1].Section, 2);
}

// The reading project registers its sections in the opposite order, yet its table comes out in the
// same order as the writer's, sorted by section then number.
TEST(CsvVolume, BlockExportReadsBackIntoAFreshProject) {
  auto p = CsvProject();
  p->SectionCount = 2;
  p->SectionTable[0].SectionNumber = 1;
  p->SectionTable[1].SectionNumber = 2;
  for (int32_t s : {1, 2})
    for (int32_t n = 1; n <= 4; ++n) {
      BlockRecord b = Block(s, n);
      // Area, Xc, item 1 and item 16 carry more digits than the file keeps; Yc, Zb and item 2 fit
      // exactly.
      b.Area = 100 * n + 0.125;
      b.Xc = n * 3.0005;
      b.Yc = s * 7.25;
      b.Zc = 50 + n;
      b.Xb = -n;
      b.Yb = n * 0.5;
      b.Zb = 49.75;
      b.Volume[1] = n * 1.25;
      b.Volume[2] = s * 2.5;
      b.Volume[16] = 0.25;
      b.Volume[18] = n == s ? 3.0 : 0.0;
      ASSERT_EQ(PutBlock(*p, -1, b), 0);
    }
  TempFolder dir;
  ASSERT_EQ(WriteBlockVolumeCsv(*p, dir / "BlockB_2.csv", 0), 0);

  auto q = CsvProject();
  q->SectionCount = 2;
  q->SectionTable[0].SectionNumber = 2;
  q->SectionTable[1].SectionNumber = 1;
  CsvReadReport report;
  ASSERT_EQ(ImportBlockVolumeCsv(*q, dir / "BlockB_2.csv", kCsvReplace, kCsvLaterWins, 0, &report), 8);
  EXPECT_EQ(report.Skipped + report.Unregistered, 0);
  ASSERT_EQ(q->BlockCount, 8);
  for (int32_t k = 0; k < 8; ++k) {
    const BlockRecord& a = p->BlockGroundTable[std::size_t(k)];
    const BlockRecord& b = q->BlockGroundTable[std::size_t(k)];
    SCOPED_TRACE(k);
    EXPECT_EQ(b.Section, a.Section);
    EXPECT_EQ(b.BlockNumber, a.BlockNumber);
    EXPECT_EQ(b.Imin, a.Imin);
    EXPECT_EQ(b.Jmax, a.Jmax);
    EXPECT_DOUBLE_EQ(b.Area, RoundValue(*p, a.Area, kArea));
    EXPECT_DOUBLE_EQ(b.Xc, RoundValue(*p, a.Xc, kCoordinate));
    EXPECT_DOUBLE_EQ(b.Yc, a.Yc);
    EXPECT_DOUBLE_EQ(b.Zb, a.Zb);
    for (int i : {1, 2, 16, 18}) EXPECT_DOUBLE_EQ(b.Volume[i], RoundValue(*p, a.Volume[i], kVolume)) << i;
    // The cut total adds the rounded item 1 to item 2, which is exact on one decimal: for n = 1
    // that is 1.3 (from 1.25) plus 2.5 × s.
    EXPECT_DOUBLE_EQ(b.CutTotal, RoundValue(*p, a.Volume[1], kVolume) + a.Volume[2]);
    EXPECT_DOUBLE_EQ(b.FillTotal, 0.3 + a.Volume[18]);  // 0.25 is written as 0.3
    EXPECT_DOUBLE_EQ(q->BlockConvertedTable[std::size_t(k)].Volume[2], RoundValue(*p, a.Volume[2] * 1.2, kVolume));
  }
}

TEST(CsvVolume, ABlockImportKeepsTheManualHaulsTakenOut) {
  auto p = CsvProject();
  // Manual hauls are switched on, so the haul below is taken out of the remaining stages.
  p->Calc.ManualHaulOn = 1;
  CarryBlockRecord out;
  out.Volume = 100;
  ASSERT_EQ(PutCarryOutBlock(*p, -1, out), 0);
  // The remaining copy starts at the full 100 so that the 5 taken out can be checked as 95.
  p->CarryOutRemainingTable[0] = p->CarryOutTable[0];
  ASSERT_EQ(PutBlock(*p, -1, Block(0, 1)), 0);
  ManualHaulRecord m;  // block 1 -> carry-out 1, 5 of sand
  m.SourceKind = kBlockNode;
  m.SinkKind = kCarryOutNode;
  m.ItemVolume[kSand] = m.ItemVolume[kCutTotal] = m.Volume = 5;
  ASSERT_EQ(PutManualHaul(*p, -1, m), 0);

  TempFolder dir;
  WriteWholeFile(dir / "b.csv", BlockLine(0, 1, 20));
  // A null report pointer is accepted.
  ASSERT_EQ(ImportBlockVolumeCsv(*p, dir / "b.csv", kCsvReplace, kCsvLaterWins, 0, nullptr), 1);
  ASSERT_EQ(p->ManualHaulCount, 1);
  const double whole = p->BlockAfterHaulTable[0].Volume[kSand];
  // This guards the next check: the remaining sand is the after-haul sand less the 5 hauled.
  ASSERT_GT(whole, 5.0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], whole - 5);
  EXPECT_DOUBLE_EQ(p->CarryOutRemainingTable[0].Volume, 95);
}

TEST(CsvVolume, HaulsFollowTheirBlocksThroughABlockImport) {
  auto p = CsvProject();
  // PutBlock keeps the given order, so blocks 3, 1 and 2 stand in slots 0, 1 and 2, and the hauls
  // below name those slots.
  for (int32_t n : {3, 1, 2}) ASSERT_EQ(PutBlock(*p, -1, Block(0, n)), 0);  // slots 0, 1, 2
  CarryBlockRecord carry;
  ASSERT_EQ(PutCarryInBlock(*p, -1, carry), 0);
  ManualHaulRecord m0;  // block 3 -> block 2
  m0.SourceKind = kBlockNode;
  m0.SourceIndex = 0;
  m0.SinkKind = kBlockNode;
  m0.SinkIndex = 2;
  m0.Group = 10;
  ManualHaulRecord m1 = m0;  // carry-in 1 -> block 1
  m1.SourceKind = kCarryInNode;
  m1.SourceIndex = 0;
  m1.SinkIndex = 1;
  m1.Group = 11;
  ASSERT_EQ(PutManualHaul(*p, -1, m0), 0);
  ASSERT_EQ(PutManualHaul(*p, -1, m1), 1);
  AutoHaulRecord a0;  // block 1 -> surplus
  a0.SourceKind = kBlockNode;
  a0.SourceIndex = 1;
  a0.SinkKind = kVirtualNode;
  a0.SinkIndex = 0;
  ASSERT_EQ(PutAutoHaul(*p, -1, a0), 0);

  TempFolder dir;
  // Add: block 2 is overwritten, block 0 is new; after the sort the blocks
  // stand 0, 1, 2, 3.
  WriteWholeFile(dir / "add.csv", BlockLine(0, 2, 5) + BlockLine(0, 0, 5));
  // The import works on a copy so that p still holds the first layout for the replace case below.
  auto q = std::make_unique<Project>(*p);
  CsvReadReport report;
  ASSERT_EQ(ImportBlockVolumeCsv(*q, dir / "add.csv", kCsvAdd, kCsvLaterWins, 0, &report), 2);
  EXPECT_EQ(report.RemovedHauls, 0);
  ASSERT_EQ(q->ManualHaulCount, 2);
  // After the sort, block 3 moves to slot 3, and each block end of a haul is renumbered to follow
  // its block.
  EXPECT_EQ(q->BlockGroundTable[std::size_t(q->ManualHaulTable[0].SourceIndex)].BlockNumber, 3);
  EXPECT_EQ(q->BlockGroundTable[std::size_t(q->ManualHaulTable[0].SinkIndex)].BlockNumber, 2);
  EXPECT_EQ(q->ManualHaulTable[1].SourceIndex, 0);  // a carry-in end does not move
  EXPECT_EQ(q->BlockGroundTable[std::size_t(q->ManualHaulTable[1].SinkIndex)].BlockNumber, 1);
  EXPECT_EQ(q->BlockGroundTable[std::size_t(q->AutoHaulTable[0].SourceIndex)].BlockNumber, 1);
  EXPECT_EQ(q->AutoHaulTable[0].SinkIndex, 0);

  // Replace without block 2: the haul into it goes, the others follow.
  WriteWholeFile(dir / "replace.csv", BlockLine(0, 3, 5) + BlockLine(0, 1, 5));
  ASSERT_EQ(ImportBlockVolumeCsv(*p, dir / "replace.csv", kCsvReplace, kCsvLaterWins, 0, &report), 2);
  EXPECT_EQ(report.RemovedHauls, 1);
  ASSERT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(p->ManualHaulTable[0].Group, 11);
  EXPECT_EQ(p->BlockGroundTable[std::size_t(p->ManualHaulTable[0].SinkIndex)].BlockNumber, 1);
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_EQ(p->AutoHaulTable[0].SourceIndex, 0);  // block 1 now stands first
}

// ---- Whole tables ----------------------------------------------------------

// `n` volume lines from k = `first` on, in random order: the integer fields
// `keys(k)` gives, then 25 volumes, areas and centroids on four decimals;
// every tenth line listed twice with other values, and a line that cannot
// be read.
template <class Keys>
std::string RandomVolumeLines(int first, int n, uint32_t seed, Keys keys) {
  // The unreadable line "0,x,1" is the one skip each case expects.
  return brasko_test::RandomOrderCsv(first, n, seed, 25, 0, keys, "0,x,1");
}

// Meshes fill rows of 80: k = 1000 gives I 12 and J 40, all in section 0.
std::string MeshKeys(int k) { return "0," + std::to_string(k / 80) + "," + std::to_string(k % 80); }
// Each k gives block k + 1 on the same rectangle: k = 0 gives block 1.
std::string BlockKeys(int k) { return "0," + std::to_string(k + 1) + ",1,1,5,5"; }

// Imports of thousands of meshes and blocks in random order, into empty
// and held tables (more than the file replaces them with, or fewer than a
// table's start capacity), by every method and priority and on both bases, leave
// the tables exactly as they always did (the digests were taken before the
// staged tables got their room at once). The mesh tables grow in place,
// within the room of the most meshes a table holds (grown by doubling their
// storage, a table near that limit took room for twice as many).
TEST(CsvVolume, ImportsLeaveTheTablesAsTheyAlwaysDid) {
  struct Case {
    const char* name;
    bool blocks;
    int held;   // lines imported (replace) before, k from 0
    int first;  // the file's first line: `lines` from k = first on
    int32_t method, priority, basis;
    int32_t stored;
    uint64_t digest;
    int lines = 5000;  // in the file, besides every tenth again and one unreadable
  };
  // A count of 5500 is 5000 lines plus the 500 listed twice, each taken under later wins. Add,
  // earlier wins stores 3000, only keys 3000 to 5999, since the held keys 1000 to 2999 and every
  // repeat are refused. In the limit case the file runs past the most meshes a table takes, so
  // Refused enters the digest.
  const Case cases[] = {
      {"MeshesIntoEmpty", false, 0, 1000, kCsvReplace, kCsvLaterWins, 0, 5500, 0x30beeb2c2745fbd7ull},
      {"MeshesReplacingHeld", false, 3000, 1000, kCsvReplace, kCsvEarlierWins, 0, 5000, 0x575e4fc82ecc70c1ull},
      {"MeshesAddedLaterWins", false, 3000, 1000, kCsvAdd, kCsvLaterWins, 1, 5500, 0x5aca7ee47bafcca0ull},
      {"MeshesAddedEarlierWins", false, 3000, 1000, kCsvAdd, kCsvEarlierWins, 0, 3000, 0xfdd6969480b0bcfull},
      {"MeshesUpToTheLimit", false, 62000, 61000, kCsvAdd, kCsvLaterWins, 0, 3608, 0x1a0b9968e5280d6dull},
      {"BlocksIntoEmpty", true, 0, 1000, kCsvReplace, kCsvLaterWins, 0, 5500, 0x67b692fd65f6e213ull},
      {"BlocksAddedLaterWins", true, 3000, 1000, kCsvAdd, kCsvLaterWins, 1, 5500, 0x2dc02e75565978acull},
      {"BlocksAddedEarlierWins", true, 3000, 1000, kCsvAdd, kCsvEarlierWins, 0, 3000, 0x9884c8de1e49309aull},
      {"BlocksReplacingMoreHeld", true, 6000, 1000, kCsvReplace, kCsvEarlierWins, 1, 5000, 0xf373452063aa3178ull},
      {"BlocksWithinTheStartCapacity", true, 0, 0, kCsvReplace, kCsvLaterWins, 0, 990, 0xff29d0e71afe146full, 900},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::PlatformDoubles doubles;
    auto p = CsvProject();
    // Both importers share one signature, so one function pointer serves meshes and blocks.
    const auto import = c.blocks ? ImportBlockVolumeCsv : ImportMeshVolumeCsv;
    const auto keys = c.blocks ? BlockKeys : MeshKeys;
    // The held lines use another seed, so they arrive in a different order from the file's lines.
    if (c.held > 0) {
      WriteWholeFile(dir / "held.csv", RandomVolumeLines(0, c.held, 3, keys));
      ASSERT_GT(import(*p, dir / "held.csv", kCsvReplace, kCsvLaterWins, 0, nullptr), 0);
    }
    WriteWholeFile(dir / "v.csv", RandomVolumeLines(c.first, c.lines, 7, keys));
    CsvReadReport report;
    const int32_t stored = import(*p, dir / "v.csv", c.method, c.priority, c.basis, &report);
    EXPECT_EQ(report.Skipped, 1);
    brasko_test::ByteDigest d;
    // Counts, capacities, every slot of each staged table and the index positions all feed the
    // digest, so any change in order, growth or content shows.
    for (int64_t v : {int64_t(stored), int64_t(report.Refused), int64_t(p->MeshCount), int64_t(p->MeshCapacity),
                      int64_t(p->MeshIndex.Count), int64_t(p->BlockCount), int64_t(p->BlockCapacity)})
      d.Int(v);
    for (const auto* t : {&p->MeshGroundTable, &p->MeshConvertedTable, &p->MeshAfterHaulTable}) d.Slots(*t);
    d.Slots(p->MeshIndex.Position);
    for (const auto* t :
         {&p->BlockGroundTable, &p->BlockConvertedTable, &p->BlockAfterHaulTable, &p->BlockRemainingTable})
      d.Slots(*t);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(d.h, c.digest);
    // However a table grew, its storage stays within the room of the most indexed records.
    for (const auto* t : {&p->MeshGroundTable, &p->MeshConvertedTable, &p->MeshAfterHaulTable})
      EXPECT_LE(t->capacity(), std::size_t(kMaxIndexedRecords));
  }
}

}  // namespace
}  // namespace brasko
