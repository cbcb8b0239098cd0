/*
 * Golden-byte and field-level tests for the four haul list writers: automatic, manual, mesh-inner
 * and block-inner hauls. Each test builds a project with HaulProject, fills a haul table through
 * the Put functions, writes a list into a TempFolder and compares the file's bytes or parsed
 * fields with expected text. The basis argument picks the title suffix and converts the volumes.
 * Volumes and kItemColumns build the repeated item part of each expected line, and OnlyLine reads
 * back a single data line through ForEachCsvDataLine. Lines come out per section pass, and records
 * with nothing hauled or with a node slot that holds nothing are not listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CsvTestSupport.h"
#include "brasko/io/CsvHaul.h"
#include "brasko/io/CsvLine.h"
#include "brasko/model/Tables.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::Sj;
using brasko_test::TempFolder;

// Blocks 7 and 12, carry-in block 3, carry-out block 1, accumulation block 2.
std::unique_ptr<Project> HaulProject() {
  // Slots 0 and 1 of the block table hold blocks 7 and 12, so a SinkIndex of 1 prints as "  12".
  auto p = CsvProject();
  BlockRecord b;
  b.BlockNumber = 7;
  EXPECT_EQ(PutBlock(*p, -1, b), 0);
  b.BlockNumber = 12;
  EXPECT_EQ(PutBlock(*p, -1, b), 0);
  EXPECT_EQ(PutCarryInBlock(*p, -1, CarryBlockRecord{}), 0);
  p->CarryInTable[0].BlockNumber = 3;  // labels print the stored number, not the slot
  EXPECT_EQ(PutCarryOutBlock(*p, -1, CarryBlockRecord{}), 0);
  EXPECT_EQ(PutAccumulationBlock(*p, -1, AccumulationBlockRecord{}), 0);
  // The accumulation slot likewise gets number 2, printed as "S  2" in the automatic list.
  p->AccumulationTable[0].BlockNumber = 2;
  return p;
}

// Sand and fill of equal volume; totals set so the record is listed.
template <class Rec>
void SetVolumes(Rec& r, double sand) {
  // In the expected lines this value appears as the first cut item, the cut total, the 盛土 fill and
  // the fill total, which is exactly what Volumes(s, s) builds.
  r.ItemVolume[1] = sand;
  r.ItemVolume[15] = sand;
  r.ItemVolume[18] = sand;
  r.ItemVolume[19] = sand;
}

// Builds an automatic haul record from node kinds and slot indices; coordinates, distance and
// slope keep their defaults.
AutoHaulRecord Auto(int32_t sourceKind, int32_t sourceIndex, int32_t sinkKind, int32_t sinkIndex, double sand) {
  AutoHaulRecord r;
  r.SourceKind = sourceKind;
  r.SourceIndex = sourceIndex;
  r.SinkKind = sinkKind;
  r.SinkIndex = sinkIndex;
  SetVolumes(r, sand);
  return r;
}

// Column names shared by all four lists after the node columns: 13 cut items, the cut total, two
// further fill columns, 盛土, the fill total, then distance, slope and work.
const char* const kItemColumns =
    "\"土    砂\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\",\"中 硬 岩\",\"硬    岩\",\"予 備 １\",\"予 備 ２\",\"予 備 ３\",\"予 備 ４\","
    "\"予 備 ５\",\"予 備 ６\",\"表 土 厚\",\"構造残土\",\"切 土 計\",\"踏込沈下\",\"圧密沈下\",\"盛    土\",\"盛 土 計\","
    "\"距離(ｍ)\",\"勾配(％)\",\"仕 事 量\"";

// The 13 cut items with sand s, the cut total, the 3 fill items with fill f
// in 盛土, the fill total.
std::string Volumes(const char* s, const char* f) {
  // Trace of Volumes("9.0", "9.0"): ",9.0", then twelve ",0.0", then ",9.0,0.0,0.0,9.0,9.0", which
  // makes 18 fields. Each field carries a leading comma, so the result can follow the node fields
  // directly.
  std::string out = std::string(",") + s;
  for (int k = 0; k < 12; ++k) out += ",0.0";
  return out + "," + s + ",0.0,0.0," + f + "," + f;
}

TEST(CsvHaul, AutoHaulGoldenBytes) {
  auto p = HaulProject();
  AutoHaulRecord a = Auto(kCarryInNode, 0, kBlockNode, 0, 9.0);
  a.SourceX = 1;
  a.SourceY = 2;
  a.SourceZ = 3;
  a.SinkX = 4;
  a.SinkY = 5;
  a.SinkZ = 6;
  // The carry-in slot prints as "H  3" and block slot 0 as "   7". Distance 100.004 prints as
  // 100.00, slope 1.234 as 1.23, and work as 900.0 = 9.0 × 100.
  a.Distance = 100.004;
  a.Slope = 1.234;
  a.DetourCount = 2;
  // Detour points are stored as slots 4 and 9 and print one higher, as 5 and 10.
  a.Detour[0] = 4;
  a.Detour[1] = 9;
  ASSERT_EQ(PutAutoHaul(*p, -1, a), 0);
  // A kVirtualNode source prints as "不足" with empty coordinate fields. Its line ends after the
  // volumes, with no distance, slope, work or detour fields.
  AutoHaulRecord shortage = Auto(kVirtualNode, 0, kBlockNode, 1, 4.5);
  shortage.SinkX = 7;
  shortage.SinkY = 8;
  shortage.SinkZ = 9;
  shortage.Distance = 50;
  ASSERT_EQ(PutAutoHaul(*p, -1, shortage), 0);
  // Accumulation slot 0 prints "S  2" with its default coordinates, and the virtual sink prints
  // "残土" with empty coordinates; this line also ends after the volumes.
  ASSERT_EQ(PutAutoHaul(*p, -1, Auto(kAccumulationNode, 0, kVirtualNode, 0, 2.0)), 0);
  AutoHaulRecord empty = Auto(kBlockNode, 0, kBlockNode, 1, 0.0);  // nothing hauled: not listed
  empty.ItemVolume[19] = 5;
  ASSERT_EQ(PutAutoHaul(*p, -1, empty), 0);
  ASSERT_EQ(PutAutoHaul(*p, -1, Auto(kBlockNode, 5, kBlockNode, 0, 1.0)), 0);  // no block at slot 5
  AutoHaulRecord elsewhere = Auto(kBlockNode, 0, kBlockNode, 1, 1.0);
  elsewhere.Section = 3;  // no sections registered: only section 0 is listed
  ASSERT_EQ(PutAutoHaul(*p, -1, elsewhere), 0);

  TempFolder dir;
  int32_t leftOut = -1;
  // Three records are not listed, yet leftOut reports only one of them. Basis 1 gives the "（換算）"
  // title.
  EXPECT_EQ(WriteAutoHaulCsv(*p, dir / "VU_TRA3.csv", 1, &leftOut), 0);
  EXPECT_EQ(leftOut, 1);
  // The expected file is a quoted title, one line of quoted column names, then one CR LF line per
  // listed record, each starting with its section number.
  const std::string expected =
      std::string("\"ブロック間自動運土一覧表（換算）\"\r\n"
                  "\"工区番号\",\"切土番号\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"盛土番号\",\"Ｘｂ\",\"Ｙｂ\",\"Ｚｂ\",") +
      kItemColumns + ",\"迂回経由点\"\r\n" +
      "0,H  3,1.000,2.000,3.000,   7,4.000,5.000,6.000" + Volumes("9.0", "9.0") + ",100.00,1.23,900.0,5,10\r\n" +
      "0,\"不足\",,,,  12,7.000,8.000,9.000" + Volumes("4.5", "4.5") + "\r\n" +
      "0,S  2,0.000,0.000,0.000,\"残土\",,," + Volumes("2.0", "2.0") + "\r\n";
  EXPECT_EQ(ReadWholeFile(dir / "VU_TRA3.csv"), Sj(expected));
}

TEST(CsvHaul, ManualAndInnerHaulGoldenBytes) {
  auto p = HaulProject();
  ManualHaulRecord m;
  // Manual lists add a group column after the section. Block slot 1 (number 12) to carry-out slot
  // 0 prints "  12" then "H  1"; slope -0.5 prints as -0.50 and work as 30.0 = 1.5 × 20.
  m.SourceKind = kBlockNode;
  m.SourceIndex = 1;
  m.SinkKind = kCarryOutNode;
  m.SinkIndex = 0;
  m.Group = 4;
  m.Distance = 20;
  m.Slope = -0.5;
  SetVolumes(m, 1.5);
  ASSERT_EQ(PutManualHaul(*p, -1, m), 0);

  MeshInnerHaulRecord mi;
  mi.I = 2;
  mi.J = 3;
  mi.Xc = 1;
  mi.Yc = 2;
  mi.Zc = 3;
  mi.Xb = 4;
  mi.Yb = 5;
  mi.Zb = 6;
  mi.Distance = 10;
  mi.Slope = -2.5;
  SetVolumes(mi, 5.0);
  ASSERT_EQ(PutMeshInnerHaul(*p, -1, mi), 0);

  BlockInnerHaulRecord bi;
  // At basis 0 the block-inner cut side turns 5.0 into 5.6 while the fill stays 5.0; zero distance
  // gives work 0.0.
  bi.BlockNumber = 7;
  bi.Imin = 1;
  bi.Jmin = 2;
  bi.Imax = 5;
  bi.Jmax = 6;
  SetVolumes(bi, 5.0);
  ASSERT_EQ(PutBlockInnerHaul(*p, -1, bi), 0);

  TempFolder dir;
  EXPECT_EQ(WriteManualHaulCsv(*p, dir / "VS_TRA3.csv", 1), 0);
  EXPECT_EQ(ReadWholeFile(dir / "VS_TRA3.csv"),
            Sj(std::string("\"ブロック間手動運土一覧表（換算）\"\r\n"
                           "\"工区番号\",\"ｸﾞﾙｰﾌﾟ番号\",\"切土番号\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"盛土番号\",\"Ｘｂ\","
                           "\"Ｙｂ\",\"Ｚｂ\",") +
               kItemColumns + ",\"迂回経由点\"\r\n" + "0,4,  12,0.000,0.000,0.000,H  1,0.000,0.000,0.000" +
               Volumes("1.5", "1.5") + ",20.00,-0.50,30.0\r\n"));

  EXPECT_EQ(WriteMeshInnerHaulCsv(*p, dir / "TM_TRA3.csv", 1), 0);
  EXPECT_EQ(ReadWholeFile(dir / "TM_TRA3.csv"),
            Sj(std::string("\"メッシュ内運土一覧表（換算）\"\r\n"
                           "\"工区番号\",\"Ｉ\",\"Ｊ\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"Ｘｂ\",\"Ｙｂ\",\"Ｚｂ\",") +
               kItemColumns + "\r\n" + "0,2,3,1.000,2.000,3.000,4.000,5.000,6.000" + Volumes("5.0", "5.0") +
               ",10.00,-2.50,50.0\r\n"));

  EXPECT_EQ(WriteBlockInnerHaulCsv(*p, dir / "VB_TRA2.csv", 0), 0);
  EXPECT_EQ(ReadWholeFile(dir / "VB_TRA2.csv"),
            Sj(std::string("\"ブロック内運土一覧表（地山）\"\r\n"
                           "\"工区番号\",\"B.No\",\"Imin\",\"Jmin\",\"Imax\",\"Jmax\",\"Ｘｃ\",\"Ｙｃ\",\"Ｚｃ\",\"Ｘｂ\","
                           "\"Ｙｂ\",\"Ｚｂ\",") +
               kItemColumns + "\r\n" + "0,7,1,2,5,6,0.000,0.000,0.000,0.000,0.000,0.000" +
               Volumes("5.6", "5.0") + ",0.00,0.00,0.0\r\n"));
}

// The fields of the one data line of a written list.
std::vector<std::string> OnlyLine(const std::string& path) {
  // Fails the calling test unless the file can be read and holds exactly one data line.
  std::vector<std::string> out;
  int lines = 0;
  EXPECT_TRUE(ForEachCsvDataLine(path, [&](const std::vector<CsvField>& f) {
    ++lines;
    for (const CsvField& x : f) out.push_back(x.text);
  }));
  EXPECT_EQ(lines, 1);
  return out;
}

TEST(CsvHaul, BasesAndWorks) {
  auto p = HaulProject();
  ManualHaulRecord m;
  // The same record is written at each basis, so the checked fields change only through the
  // conversion.
  m.SinkIndex = 1;
  m.Distance = 100;
  SetVolumes(m, 9.0);
  m.ItemVolume[13] = 2;  // structure residue: after-haul rate 0
  ASSERT_EQ(PutManualHaul(*p, -1, m), 0);
  TempFolder dir;
  // Fields: 0 section, 1 group, 2-5 source, 6-9 sink, 10-22 items 1..13,
  // 23 cut total, ... 28 distance, 29 slope, 30 work.
  struct Case {
    int32_t basis;
    const char *sand, *residue, *cut, *work;
  };
  // At basis 1 the stored values print unchanged: cut total 9 + 2 = 11.0 and work 11 × 100 =
  // 1100.0. Bases 0 and 2 turn sand 9.0 into 10.0 and 12.5 and print the residue as 0.0, which
  // gives works 1000.0 and 1250.0.
  for (const Case& c : {Case{0, "10.0", "0.0", "10.0", "1000.0"}, Case{1, "9.0", "2.0", "11.0", "1100.0"},
                        Case{2, "12.5", "0.0", "12.5", "1250.0"}}) {
    // Each pass rewrites the same file, so every read sees only the latest list.
    ASSERT_EQ(WriteManualHaulCsv(*p, dir / "m.csv", c.basis), 0);
    const auto f = OnlyLine(dir / "m.csv");
    ASSERT_EQ(f.size(), 31u);
    EXPECT_EQ(f[10], c.sand) << c.basis;
    EXPECT_EQ(f[22], c.residue) << c.basis;
    EXPECT_EQ(f[23], c.cut) << c.basis;
    EXPECT_EQ(f[30], c.work) << c.basis;
  }

  // The work is the sum of the per-item works, each rounded: 0.15 m × 0.3
  // twice gives 0.0, where the rounded product of the totals would be 0.1.
  ManualHaulRecord& r = p->ManualHaulTable[0];
  // Resets the stored record in place instead of putting a new one, so the table still holds
  // exactly one record.
  r = ManualHaulRecord{};
  r.Distance = 0.15;
  r.ItemVolume[1] = 0.3;
  r.ItemVolume[2] = 0.3;
  r.ItemVolume[15] = 0.6;
  r.ItemVolume[18] = 1;
  r.ItemVolume[19] = 1;
  ASSERT_EQ(WriteManualHaulCsv(*p, dir / "m.csv", 1), 0);
  const auto f = OnlyLine(dir / "m.csv");
  EXPECT_EQ(f[23], "0.6");
  // The distance keeps two decimals, so 0.15 prints as 0.15.
  EXPECT_EQ(f[28], "0.15");
  EXPECT_EQ(f[30], "0.0");
}

TEST(CsvHaul, HeadersFollowTheGradientUnitAndEmptyTablesWriteNoFile) {
  auto p = HaulProject();
  TempFolder dir;
  // With every haul table empty, each writer returns 0 and creates no file at all.
  EXPECT_EQ(WriteAutoHaulCsv(*p, dir / "a.csv", 0), 0);
  EXPECT_EQ(WriteManualHaulCsv(*p, dir / "m.csv", 0), 0);
  EXPECT_EQ(WriteMeshInnerHaulCsv(*p, dir / "mi.csv", 0), 0);
  EXPECT_EQ(WriteBlockInnerHaulCsv(*p, dir / "bi.csv", 0), 0);
  EXPECT_TRUE(dir.Entries().empty());

  ASSERT_EQ(PutAutoHaul(*p, -1, Auto(kBlockNode, 0, kBlockNode, 1, 1)), 0);
  // Basis 3 lies outside the three bases and gives -1, as does a path inside a folder that does
  // not exist.
  EXPECT_EQ(WriteAutoHaulCsv(*p, dir / "a.csv", 3), -1);
  EXPECT_EQ(WriteAutoHaulCsv(*p, dir / "none/a.csv", 0), -1);
  // GradientUnit 1 switches the slope header from percent (％) to degrees (度). Basis 2 gives the
  // "（運搬中）" title, which is checked at the file's start.
  p->Calc.GradientUnit = 1;
  ASSERT_EQ(WriteAutoHaulCsv(*p, dir / "a.csv", 2), 0);
  const std::string text = ReadWholeFile(dir / "a.csv");
  EXPECT_NE(text.find(Sj("\"勾配(度)\"")), std::string::npos);
  EXPECT_EQ(text.rfind(Sj("\"ブロック間自動運土一覧表（運搬中）\""), 0), 0u);
}

TEST(CsvHaul, SectionPassesOrderTheLines) {
  auto p = HaulProject();
  p->SectionCount = 4;
  const int32_t numbers[4] = {5, 0, 2, 5};  // 0 and the second 5 give no pass
  for (int k = 0; k < 4; ++k) p->SectionTable[k].SectionNumber = numbers[k];
  for (int32_t s : {2, 5, 0, 2}) {
    // Records go in with sections 2, 5, 0, 2, and each volume s + 1 is non-zero so every record
    // counts as hauled. The result "5", "2", "2" shows that lines follow the order of the section
    // table, one pass per distinct non-zero number. Once sections exist, section 0's record is no
    // longer listed.
    AutoHaulRecord r = Auto(kBlockNode, 0, kBlockNode, 1, s + 1.0);
    r.Section = s;
    ASSERT_EQ(PutAutoHaul(*p, -1, r), 0);
  }
  TempFolder dir;
  ASSERT_EQ(WriteAutoHaulCsv(*p, dir / "a.csv", 1), 0);
  std::vector<std::string> sections;
  ASSERT_TRUE(ForEachCsvDataLine(dir / "a.csv", [&](const std::vector<CsvField>& f) { sections.push_back(f[0].text); }));
  EXPECT_EQ(sections, (std::vector<std::string>{"5", "2", "2"}));
}

}  // namespace
}  // namespace brasko
