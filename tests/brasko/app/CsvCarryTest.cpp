#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "brasko/app/CsvImport.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "support/ByteDigest.h"
#include "support/CsvTestSupport.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteSjisFile;
using brasko_test::WriteWholeFile;

CarryBlockRecord Carry(int32_t section, double volume, double x, double y, const char* utf8Name) {
  CarryBlockRecord r;
  r.Section = section;
  r.Volume = volume;
  r.X = x;
  r.Y = y;
  platform::CopyToField(r.Name, sizeof r.Name, Sj(utf8Name));
  return r;
}

std::string NameOf(const CarryBlockRecord& r) { return platform::FieldText(r.Name, sizeof r.Name); }

TEST(CsvCarry, CarryWritersGoldenBytes) {
  auto p = CsvProject();
  CarryBlockRecord a = Carry(1, 100.25, 100, 200.5, "搬入土A");
  a.Z = 10.1234;
  ASSERT_EQ(PutCarryInBlock(*p, -1, a), 0);
  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(0, 0, 0, 0, "a\"b")), 1);
  TempFolder dir;
  EXPECT_EQ(WriteCarryInCsv(*p, dir / "Hannyu.csv"), 2);
  EXPECT_EQ(ReadWholeFile(dir / "Hannyu.csv"),
            Sj("\"搬入ブロック一覧表\"\r\n"
               "\"工区番号\",\"ﾌﾞﾛｯｸ番号\",\"搬入土量\",\"Ｘ座標値\",\"Ｙ座標値\",\"Ｚ座標値\",\"搬 入 土 名 称\"\r\n"
               "1,1,100.3,100.000,200.500,10.123,\"搬入土A\"\r\n"
               "0,2,0.0,0.000,0.000,0.000,\"a\"\"b\"\r\n"));

  ASSERT_EQ(PutCarryOutBlock(*p, -1, Carry(2, 5, 1, 2, "残土")), 0);
  EXPECT_EQ(WriteCarryOutCsv(*p, dir / "Hansyutu.csv"), 1);
  EXPECT_EQ(ReadWholeFile(dir / "Hansyutu.csv"),
            Sj("\"搬出ブロック一覧表\"\r\n"
               "\"工区番号\",\"ﾌﾞﾛｯｸ番号\",\"搬出土量\",\"Ｘ座標値\",\"Ｙ座標値\",\"Ｚ座標値\",\"搬 出 土 名 称\"\r\n"
               "2,1,5.0,1.000,2.000,0.000,\"残土\"\r\n"));

  EXPECT_EQ(WriteAccumulationCsv(*p, dir / "Syuseki.csv"), 0);  // empty: no file
  EXPECT_EQ(dir.Entries().size(), 2u);
}

TEST(CsvCarry, AccumulationWriterGoldenBytesLeavesTheTableAlone) {
  auto p = CsvProject();
  AccumulationBlockRecord a;
  a.ItemVolume[1] = 10.04;
  a.ItemVolume[2] = 2.06;
  a.ItemVolume[5] = 1;  // written whether in use or not
  a.ItemVolume[15] = 999;
  a.InitialTotal = 999;
  a.X = 1;
  a.Y = 2;
  a.Z = 3;
  platform::CopyToField(a.Name, sizeof a.Name, Sj("集積1"));
  ASSERT_EQ(PutAccumulationBlock(*p, -1, a), 0);
  p->AccumulationRemainingTable[0] = p->AccumulationTable[0];

  TempFolder dir;
  EXPECT_EQ(WriteAccumulationCsv(*p, dir / "Syuseki.csv"), 1);
  EXPECT_EQ(ReadWholeFile(dir / "Syuseki.csv"),
            Sj("\"集積ブロック一覧表\"\r\n"
               "\"工区番号\",\"ﾌﾞﾛｯｸ番号\",\"初期土量\",\"土    砂\",\"軟 岩 Ⅰ\",\"軟 岩 Ⅱ\",\"中 硬 岩\",\"硬    岩\","
               "\"予 備 １\",\"予 備 ２\",\"予 備 ３\",\"予 備 ４\",\"予 備 ５\",\"予 備 ６\",\"表 土 厚\",\"構造残土\","
               "\"Ｘ座標値\",\"Ｙ座標値\",\"Ｚ座標値\",\"集 積 土 名 称\"\r\n"
               "0,1,13.1,10.0,2.1,0.0,0.0,1.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,1.000,2.000,3.000,\"集積1\"\r\n"));
  EXPECT_EQ(p->AccumulationTable[0].InitialTotal, 999.0);
  EXPECT_EQ(p->AccumulationTable[0].ItemVolume[1], 10.04);
  EXPECT_EQ(p->AccumulationTable[0].ItemVolume[15], 999.0);
}

TEST(CsvCarry, CarryExportReadsBackIntoAFreshProject) {
  auto p = CsvProject();
  for (int k = 0; k < 5; ++k) {
    CarryBlockRecord r = Carry(k % 2, 10.25 * k, 100.0 * k, -50.0 * k + 0.0004, k == 3 ? "" : "盛土材\"A\"");
    r.Z = 20.125 + k;
    ASSERT_EQ(PutCarryInBlock(*p, -1, r), k);
    ASSERT_EQ(PutCarryOutBlock(*p, -1, r), k);
  }
  TempFolder dir;
  ASSERT_EQ(WriteCarryInCsv(*p, dir / "in.csv"), 5);
  ASSERT_EQ(WriteCarryOutCsv(*p, dir / "out.csv"), 5);
  auto q = CsvProject();
  ASSERT_EQ(ImportCarryInCsv(*q, dir / "in.csv", kCsvReplace, kCsvLaterWins), 5);
  ASSERT_EQ(ImportCarryOutCsv(*q, dir / "out.csv", kCsvReplace, kCsvLaterWins), 5);
  for (int k = 0; k < 5; ++k) {
    for (const auto* tables : {&q->CarryInTable, &q->CarryOutTable, &q->CarryInRemainingTable}) {
      const CarryBlockRecord& a = p->CarryInTable[std::size_t(k)];
      const CarryBlockRecord& b = (*tables)[std::size_t(k)];
      EXPECT_EQ(b.BlockNumber, a.BlockNumber);
      EXPECT_EQ(b.Section, a.Section);
      EXPECT_DOUBLE_EQ(b.Volume, RoundValue(*p, a.Volume, kVolume));
      EXPECT_DOUBLE_EQ(b.X, a.X);
      EXPECT_DOUBLE_EQ(b.Y, RoundValue(*p, a.Y, kCoordinate));
      EXPECT_DOUBLE_EQ(b.Z, a.Z);
      EXPECT_EQ(NameOf(b), NameOf(a));
    }
  }
}

TEST(CsvCarry, BlocksAreMatchedByPosition) {
  auto p = CsvProject();
  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(1, 50, 100.0, 200.0, "old")), 0);
  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(1, 60, 300.0, 300.0, "other")), 1);
  p->CarryInRemainingTable[0] = p->CarryInTable[0];
  p->CarryInRemainingTable[0].Volume = 20;  // a manual haul took some
  TempFolder dir;
  // 0.8² + 0.8² > 1: not the block at (100, 200); a new block.
  WriteWholeFile(dir / "far.csv", "3,77,80,100.8,200.8,9,\"far\"\n");
  CsvReadReport report;
  ASSERT_EQ(ImportCarryInCsv(*p, dir / "far.csv", kCsvAdd, kCsvLaterWins, &report), 1);
  ASSERT_EQ(p->CarryInCount, 3);
  // Within 1.0 of the block at (100, 200), which comes first in the table.
  WriteWholeFile(dir / "near.csv", "2,77,75.5,100.4,200.3,9,\"new\"\n");
  ASSERT_EQ(ImportCarryInCsv(*p, dir / "near.csv", kCsvAdd, kCsvLaterWins, &report), 1);
  ASSERT_EQ(p->CarryInCount, 3);
  const CarryBlockRecord& b = p->CarryInTable[0];
  EXPECT_EQ(b.BlockNumber, 1);  // keeps its number and slot; the file's 77 is not read
  EXPECT_EQ(b.Section, 2);
  EXPECT_DOUBLE_EQ(b.Volume, 75.5);
  EXPECT_DOUBLE_EQ(b.X, 100.4);
  EXPECT_DOUBLE_EQ(b.Z, 9.0);
  EXPECT_EQ(NameOf(b), "new");
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[0].Volume, 75.5);
  EXPECT_EQ(p->CarryInTable[2].BlockNumber, 3);
  EXPECT_EQ(NameOf(p->CarryInTable[2]), "far");
  EXPECT_EQ(NameOf(p->CarryInTable[1]), "other");
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[2].Volume, 80.0);

  // Earlier-wins keeps a matched block as it is.
  WriteWholeFile(dir / "d.csv", "5,1,1,100,200,0,\"x\"\n");
  EXPECT_EQ(ImportCarryInCsv(*p, dir / "d.csv", kCsvAdd, kCsvEarlierWins), 0);
  EXPECT_EQ(NameOf(p->CarryInTable[0]), "new");
}

TEST(CsvCarry, ReplaceMakesOneBlockOfLinesAtOnePlace) {
  TempFolder dir;
  WriteWholeFile(dir / "c.csv", "1,1,10,5,5,0,\"first\"\n1,2,20,5.5,5,0,\"second\"\n");
  for (int32_t priority : {kCsvEarlierWins, kCsvLaterWins}) {
    auto p = CsvProject();
    ASSERT_EQ(PutCarryOutBlock(*p, -1, Carry(1, 50, 900, 900, "gone")), 0);
    EXPECT_EQ(ImportCarryOutCsv(*p, dir / "c.csv", kCsvReplace, priority), priority == kCsvEarlierWins ? 1 : 2);
    ASSERT_EQ(p->CarryOutCount, 1);
    EXPECT_EQ(p->CarryOutTable[0].BlockNumber, 1);
    EXPECT_EQ(NameOf(p->CarryOutTable[0]), priority == kCsvEarlierWins ? "first" : "second");
  }
}

TEST(CsvCarry, NamesAndBadLines) {
  auto p = CsvProject();
  std::string longName;
  for (int k = 0; k < 70; ++k) longName += "砂";
  TempFolder dir;
  WriteSjisFile(dir / "c.csv",
                "\"搬入ブロック一覧表\"\n"
                "1,1,10,0,0,0,\"北側,仮置き\"\n"              // a comma inside the quotes
                "1,1,10,10,0,0,\"" + longName + "\"\n"        // cut to 126 bytes, never inside a character
                "1,1,10,20,0,0,\"a\"\"b\"\n"                  // a doubled quote
                "1,1,10,30,0,0,   plain text   \n"           // an unquoted name
                "1,1,abc,40,0,0,\"x\"\n"                      // volume not a number
                "1,1,10,50,0,\"x\"\n"                         // 6 fields
                "1,1,10,60,0,0,\"x\",8\n");                   // 8 fields
  CsvReadReport report;
  ASSERT_EQ(ImportCarryInCsv(*p, dir / "c.csv", kCsvReplace, kCsvLaterWins, &report), 4);
  EXPECT_EQ(report.Skipped, 3);
  EXPECT_EQ(NameOf(p->CarryInTable[0]), Sj("北側,仮置き"));
  EXPECT_EQ(NameOf(p->CarryInTable[1]), Sj(longName).substr(0, 126));
  EXPECT_EQ(NameOf(p->CarryInTable[2]), "a\"b");
  EXPECT_EQ(NameOf(p->CarryInTable[3]), "plain text");

  // What is written reads back the same.
  ASSERT_EQ(WriteCarryInCsv(*p, dir / "out.csv"), 4);
  auto q = CsvProject();
  ASSERT_EQ(ImportCarryInCsv(*q, dir / "out.csv", kCsvReplace, kCsvLaterWins, &report), 4);
  EXPECT_EQ(report.Skipped, 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(NameOf(q->CarryInTable[std::size_t(k)]), NameOf(p->CarryInTable[std::size_t(k)]));

  // Nothing usable in replace mode: the table stays.
  WriteWholeFile(dir / "bad.csv", "1,1,abc,40,0,0,\"x\"\n");
  EXPECT_EQ(ImportCarryInCsv(*q, dir / "bad.csv", kCsvReplace, kCsvLaterWins, &report), 0);
  EXPECT_TRUE(report.TableKept);
  EXPECT_EQ(q->CarryInCount, 4);
}

TEST(CsvCarry, AccumulationReadsTheItemsInUse) {
  auto p = CsvProject();
  TempFolder dir;
  // Items 1, 2 and 5 given; 5 is not in use. The file's initial total (999)
  // and block number (42) are not read.
  WriteSjisFile(dir / "a.csv", "3,42,999,10.04,2.06,0,0,7,0,0,0,0,0,0,0,0.5,11,12,13,\"山\"\n");
  ASSERT_EQ(ImportAccumulationCsv(*p, dir / "a.csv", kCsvAdd, kCsvLaterWins), 1);
  const AccumulationBlockRecord& a = p->AccumulationTable[0];
  EXPECT_EQ(a.BlockNumber, 1);
  EXPECT_EQ(a.Section, 3);
  EXPECT_DOUBLE_EQ(a.ItemVolume[1], 10.0);
  EXPECT_DOUBLE_EQ(a.ItemVolume[2], 2.1);
  EXPECT_EQ(a.ItemVolume[5], 0.0);
  EXPECT_DOUBLE_EQ(a.ItemVolume[13], 0.5);
  EXPECT_DOUBLE_EQ(a.ItemVolume[15], 12.6);
  EXPECT_DOUBLE_EQ(a.InitialTotal, 12.6);
  EXPECT_DOUBLE_EQ(a.X, 11.0);
  EXPECT_DOUBLE_EQ(a.Z, 13.0);
  EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[0].InitialTotal, 12.6);

  // Round trip through the writer.
  ASSERT_EQ(WriteAccumulationCsv(*p, dir / "out.csv"), 1);
  auto q = CsvProject();
  ASSERT_EQ(ImportAccumulationCsv(*q, dir / "out.csv", kCsvReplace, kCsvLaterWins), 1);
  for (int i = 0; i < kSoilItemSlots; ++i) EXPECT_EQ(q->AccumulationTable[0].ItemVolume[i], a.ItemVolume[i]) << i;
  EXPECT_EQ(platform::FieldText(q->AccumulationTable[0].Name, 128), Sj("山"));
}

// Fields the readers never use (the block number, the accumulation's initial
// total, items not in use) may hold anything, as a file from another program
// might; the fields they use stay strict.
TEST(CsvCarry, FieldsNeverReadMayHoldText) {
  TempFolder dir;
  auto p = CsvProject();
  WriteSjisFile(dir / "c.csv",
                "1,No.3,10,70,0,0,\"y\"\n"
                "1,No.4,ten,80,0,0,\"z\"\n");  // the volume is read
  CsvReadReport report;
  ASSERT_EQ(ImportCarryInCsv(*p, dir / "c.csv", kCsvReplace, kCsvLaterWins, &report), 1);
  EXPECT_EQ(report.Skipped, 1);
  EXPECT_DOUBLE_EQ(p->CarryInTable[0].Volume, 10.0);

  // Item 5 is not in use.
  WriteSjisFile(dir / "a.csv",
                "3,No.7,total,1,1,0,0,x,0,0,0,0,0,0,0,1,50,50,13,\"川\"\n"
                "3,No.8,total,1,y,0,0,0,0,0,0,0,0,0,0,1,60,60,13,\"川\"\n");  // item 2 is read
  ASSERT_EQ(ImportAccumulationCsv(*p, dir / "a.csv", kCsvAdd, kCsvLaterWins, &report), 1);
  EXPECT_EQ(report.Skipped, 1);
  EXPECT_DOUBLE_EQ(p->AccumulationTable[0].ItemVolume[15], 3.0);
}

TEST(CsvCarry, HaulsFollowTheBlocksOfAReplacedTable) {
  auto p = CsvProject();
  ASSERT_EQ(PutAccumulationBlock(*p, -1, AccumulationBlockRecord{}), 0);  // at (0, 0)
  AccumulationBlockRecord b;
  b.X = 50;
  ASSERT_EQ(PutAccumulationBlock(*p, -1, b), 1);
  ASSERT_EQ(PutBlock(*p, -1, BlockRecord{}), 0);
  ManualHaulRecord toA;  // block -> accumulation at (0, 0)
  toA.SinkKind = kAccumulationNode;
  toA.SinkIndex = 0;
  toA.Group = 1;
  ManualHaulRecord toB = toA;  // block -> accumulation at (50, 0)
  toB.SinkIndex = 1;
  toB.Group = 2;
  ASSERT_GE(PutManualHaul(*p, -1, toA), 0);
  ASSERT_GE(PutManualHaul(*p, -1, toB), 0);
  AutoHaulRecord fromB;
  fromB.SourceKind = kAccumulationNode;
  fromB.SourceIndex = 1;
  ASSERT_EQ(PutAutoHaul(*p, -1, fromB), 0);

  TempFolder dir;
  std::string zeros;
  for (int k = 0; k < 14; ++k) zeros += "0,";
  // The new table lists the block at (50, 0) first; the one at (0, 0) is gone.
  WriteWholeFile(dir / "a.csv", "0,1," + zeros + "50.3,0,0,\"b\"\n0,2," + zeros + "20,20,0,\"c\"\n");
  CsvReadReport report;
  ASSERT_EQ(ImportAccumulationCsv(*p, dir / "a.csv", kCsvReplace, kCsvLaterWins, &report), 2);
  EXPECT_EQ(report.RemovedHauls, 1);
  ASSERT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(p->ManualHaulTable[0].Group, 2);
  EXPECT_EQ(p->ManualHaulTable[0].SinkIndex, 0);
  EXPECT_EQ(p->ManualHaulTable[0].SourceIndex, 0);  // the block end is not touched
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_EQ(p->AutoHaulTable[0].SourceIndex, 0);
}

// `n` carry (or, with `items`, accumulation) lines from block k = first on
// in random order, every tenth again and one line that cannot be read: the
// blocks 3 m apart, each line `offset` off its block's place.
std::string RandomCarryLines(int first, int n, uint32_t seed, bool items, double offset) {
  std::mt19937 rng(seed);
  std::vector<int> order;
  for (int k = 0; k < n; ++k) order.push_back(first + k);
  for (int k = 0; k < n; k += 10) order.push_back(first + k);
  std::shuffle(order.begin(), order.end(), rng);
  const auto value = [&] { return std::to_string(int(rng() % 200000)) + "e-3"; };
  std::string text = "\"title\"\r\n";
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int b = order[k];
    text += std::to_string(b % 3) + "," + std::to_string(b + 1) + "," + value();
    for (int i = 1; items && i <= 13; ++i) text += "," + value();
    text += "," + std::to_string((b % 50) * 3.0 + offset) + "," + std::to_string((b / 50) * 3.0 + offset) + "," +
            value() + ",\"n" + std::to_string(b) + "\"\r\n";
    if (k == order.size() / 2) text += "0,x,1\r\n";
  }
  return text;
}

// Imports of hundreds of carry and accumulation blocks in random order, into
// empty and held tables (more than the file replaces them with among them),
// by every method and priority, leave the tables exactly as they always did
// (the digests were taken before the staged tables got their room at once).
TEST(CsvCarry, ImportsLeaveTheTablesAsTheyAlwaysDid) {
  struct Case {
    const char* name;
    bool accumulation;
    int held;   // blocks imported (replace) before, k from 0
    int first;  // the file's first block: 1,000 from k = first on
    int32_t method, priority;
    int32_t stored;
    uint64_t digest;
  };
  const Case cases[] = {
      {"CarryIntoEmpty", false, 0, 0, kCsvReplace, kCsvLaterWins, 1100, 0x42a58a734b3bc68eull},
      {"CarryReplacingHeld", false, 300, 100, kCsvReplace, kCsvEarlierWins, 1000, 0xc7d1b39ab7fcec1full},
      {"CarryAddedLaterWins", false, 300, 100, kCsvAdd, kCsvLaterWins, 1100, 0xedf74882bef82eb3ull},
      {"CarryAddedEarlierWins", false, 300, 100, kCsvAdd, kCsvEarlierWins, 800, 0xd19fc4002475cdf2ull},
      {"AccumulationAddedLaterWins", true, 300, 100, kCsvAdd, kCsvLaterWins, 1100, 0x8073ca828f35f173ull},
      {"AccumulationReplacingMoreHeld", true, 1500, 0, kCsvReplace, kCsvLaterWins, 1100, 0xc2f853cf43ab8aa4ull},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = CsvProject();
    for (int i : {1, 2, 3, 5, 8, 13}) p->SoilLayers.ItemUsed[i] = 1;
    const auto import = c.accumulation ? ImportAccumulationCsv : ImportCarryInCsv;
    if (c.held > 0) {
      WriteWholeFile(dir / "held.csv", RandomCarryLines(0, c.held, 3, c.accumulation, 0.0));
      ASSERT_GT(import(*p, dir / "held.csv", kCsvReplace, kCsvLaterWins, nullptr), 0);
    }
    WriteWholeFile(dir / "c.csv", RandomCarryLines(c.first, 1000, 7, c.accumulation, 0.4));
    CsvReadReport report;
    const int32_t stored = import(*p, dir / "c.csv", c.method, c.priority, &report);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(report.Skipped, 1);
    brasko_test::ByteDigest d;
    for (int64_t v : {int64_t(stored), int64_t(report.RemovedHauls), int64_t(p->CarryInCount),
                      int64_t(p->CarryInCapacity), int64_t(p->AccumulationCount), int64_t(p->AccumulationCapacity)})
      d.Int(v);
    d.Slots(p->CarryInTable);
    d.Slots(p->CarryInRemainingTable);
    d.Slots(p->AccumulationTable);
    d.Slots(p->AccumulationRemainingTable);
    EXPECT_EQ(d.h, c.digest);
  }
}

}  // namespace
}  // namespace brasko
