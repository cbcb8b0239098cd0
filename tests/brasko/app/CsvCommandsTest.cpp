/*
 * Tests the CSV command layer between the menus and the readers and writers. It covers how a typed
 * export name is completed from the chosen filter, how each export code maps to a default file
 * name and a writer that heads its file with the list's title, and how each import kind maps to a
 * display text and a reader. It also covers how a CsvReadReport becomes the message shown after an
 * import, and that a named pipe is refused instead of blocking. Every project comes from
 * CsvProject and every file lives in a TempFolder.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/CsvTestSupport.h"
#include "support/NamedPipe.h"
#include "brasko/app/CsvCommands.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Tables.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;

// Filter 1 adds ".csv" and filter 2 adds ".txt", but only when the last path component has no
// extension. A bare trailing dot is replaced ("/d/abc." becomes "/d/abc.csv", not "abc..csv"). A
// dot in a folder name ("/d.x") does not count, and any existing extension is kept, even ".c".
// Filter 3 leaves the name exactly as typed.
TEST(CsvCommands, ExportNamesAreCompletedByTheFilter) {
  struct Case {
    const char* typed;
    int filter;
    const char* written;
  };
  const Case cases[] = {
      {"/d/abc", 1, "/d/abc.csv"},   {"/d/abc.", 1, "/d/abc.csv"}, {"/d/abc.dat", 1, "/d/abc.dat"},
      {"/d/abc", 2, "/d/abc.txt"},   {"/d/abc", 3, "/d/abc"},      {"/d/abc.", 3, "/d/abc."},
      {"/d.x/abc", 1, "/d.x/abc.csv"}, {"/d/a.b.csv", 2, "/d/a.b.csv"}, {"/d/abc.c", 1, "/d/abc.c"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteCsvExportName(c.typed, c.filter), c.written) << c.typed;
}

TEST(CsvCommands, ExportCodesNameTheirFilesAndWriters) {
  EXPECT_STREQ(CsvExportDefaultName(0), "Koushi.csv");
  EXPECT_STREQ(CsvExportDefaultName(10), "Ukai.csv");
  EXPECT_STREQ(CsvExportDefaultName(17), "MeshA_3.csv");
  EXPECT_STREQ(CsvExportDefaultName(24), "BlockB_4.csv");
  EXPECT_STREQ(CsvExportDefaultName(36), "VU_TRA4.csv");
  // Codes 1 and 2 fall inside the range but are not export kinds, and -1 and 37 fall outside it.
  // All four get a null default name.
  for (int32_t code : {-1, 1, 2, 37}) {
    EXPECT_FALSE(IsCsvExportKind(code)) << code;
    EXPECT_EQ(CsvExportDefaultName(code), nullptr);
  }

  // Every code writes its own list: the title line tells which.
  auto p = CsvProject();
  // One record goes into each table a writer reads, so every code has a non-empty list to write.
  GridPointRecord g;
  ASSERT_EQ(PutGridPoint(*p, g), 1);
  MeshRecord m;
  m.Volume[1] = m.Volume[15] = 1;
  ASSERT_EQ(PutMesh(*p, m), 1);
  // The converted and after-haul mesh tables get the same record, so the mesh writers on those
  // bases have a row too.
  p->MeshConvertedTable[0] = p->MeshAfterHaulTable[0] = m;
  BlockRecord b;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  ASSERT_EQ(PutCarryInBlock(*p, -1, CarryBlockRecord{}), 0);
  ASSERT_EQ(PutCarryOutBlock(*p, -1, CarryBlockRecord{}), 0);
  ASSERT_EQ(PutAccumulationBlock(*p, -1, AccumulationBlockRecord{}), 0);
  MeshInnerHaulRecord mi;
  ASSERT_EQ(PutMeshInnerHaul(*p, -1, mi), 0);
  ASSERT_EQ(PutBlockInnerHaul(*p, -1, BlockInnerHaulRecord{}), 0);
  ASSERT_EQ(PutManualHaul(*p, -1, ManualHaulRecord{}), 0);
  ASSERT_EQ(PutAutoHaul(*p, -1, AutoHaulRecord{}), 0);

  // Titles are indexed by export code for 0 to 12. Slots 1 and 2 stay null because those codes are
  // skipped below.
  const char* titles[37] = {"格子点標高リスト", nullptr, nullptr, "搬入ブロック一覧表", "搬出ブロック一覧表",
                            "集積ブロック一覧表", "工区境界点リスト", "工区境界線リスト", "障害点リスト",
                            "障害線リスト", "迂回点リスト", "計画境界点リスト", "計画境界線リスト"};
  const char* stages[2] = {"前", "後"};
  const char* bases[3] = {"地山", "換算", "運搬中"};
  std::string more[37];
  // Here t/3 picks the stage and t%3 the basis. For example, t = 4 fills codes 17 and 26 with
  // "後－換算", and code 17 is the MeshA_3.csv file checked above.
  for (int t = 0; t < 6; ++t) {
    more[13 + t] = std::string("メッシュ土量一覧表（メッシュ内運土") + stages[t / 3] + "－" + bases[t % 3] + "）";
    more[22 + t] = std::string("ブロック土量一覧表（ブロック内運土") + stages[t / 3] + "－" + bases[t % 3] + "）";
  }
  // Each k fills one basis in each of the four haul lists: codes 19–21, 28–30, 31–33 and 34–36.
  for (int k = 0; k < 3; ++k) {
    more[19 + k] = std::string("メッシュ内運土一覧表（") + bases[k] + "）";
    more[28 + k] = std::string("ブロック内運土一覧表（") + bases[k] + "）";
    more[31 + k] = std::string("ブロック間手動運土一覧表（") + bases[k] + "）";
    more[34 + k] = std::string("ブロック間自動運土一覧表（") + bases[k] + "）";
  }
  TempFolder dir;
  for (int32_t code = 0; code <= 36; ++code) {
    if (!IsCsvExportKind(code)) continue;
    const std::string title = code <= 12 ? titles[code] : more[code];
    const std::string path = dir / CsvExportDefaultName(code);
    // Starting at -1 makes the check below prove that the writer stores the left-out count itself.
    int32_t leftOut = -1;
    EXPECT_NE(WriteCsvOfKind(*p, code, path, &leftOut), -1) << code;
    EXPECT_EQ(leftOut, 0);
    // rfind at position 0 returns 0 only when the file begins with the quoted title line and CRLF,
    // in the same encoding Sj produces.
    EXPECT_EQ(ReadWholeFile(path).rfind(Sj("\"" + title + "\"\r\n"), 0), 0u) << code << " " << title;
  }
  // The left-out argument is optional here. A code that is not an export kind makes the writer
  // return -1.
  EXPECT_EQ(WriteCsvOfKind(*p, 1, dir / "x.csv"), -1);
}

// The kind text round-trips for every kind, while an unknown text gives an empty optional.
TEST(CsvCommands, ImportKindsCallTheirReaders) {
  EXPECT_EQ(CsvImportKindText(CsvImportKind::kGridPoints), std::string("格子点"));
  EXPECT_EQ(CsvImportKindText(CsvImportKind::kMeshConverted), std::string("ﾒｯｼｭ(換算)"));
  for (int k = 0; k < kCsvImportKindCount; ++k) {
    const auto kind = static_cast<CsvImportKind>(k);
    EXPECT_EQ(CsvImportKindFromText(CsvImportKindText(kind)), kind);
  }
  EXPECT_FALSE(CsvImportKindFromText("格子点-土層指定").has_value());

  TempFolder dir;
  // The point number 5 lands in slot 4, so numbers are one-based and slots zero-based. Only the
  // table of the kind asked for gets the point.
  WriteWholeFile(dir / "points.csv", "5,1.5,2.5\n");
  auto p = CsvProject();
  EXPECT_EQ(ReadCsvOfKind(*p, CsvImportKind::kDetourPoints, dir / "points.csv", kCsvAdd, kCsvLaterWins), 1);
  EXPECT_TRUE(p->DetourPoints.InUse(4));
  EXPECT_FALSE(p->ObstaclePoints.InUse(4));
  EXPECT_EQ(ReadCsvOfKind(*p, CsvImportKind::kPlanBoundaryPoints, dir / "points.csv", kCsvAdd, kCsvLaterWins), 1);
  EXPECT_TRUE(p->PlanBoundaryPoints.InUse(4));
  // A file that cannot be opened yields -1 rather than 0.
  EXPECT_EQ(ReadCsvOfKind(*p, CsvImportKind::kGridPoints, dir / "missing.csv", kCsvAdd, kCsvLaterWins), -1);

  // The converted kind reads on the converted basis.
  std::string line = "0,1,1,100,0,0,0,9";
  // With 8 leading fields and 20 zeros, the line has 28 fields in all.
  for (int k = 0; k < 20; ++k) line += ",0";
  WriteWholeFile(dir / "mesh.csv", line + "\n");
  ASSERT_EQ(ReadCsvOfKind(*p, CsvImportKind::kMeshConverted, dir / "mesh.csv", kCsvReplace, kCsvLaterWins), 1);
  // The same line gives 10.0 in the ground table when read as the converted kind and 9.0 when read
  // as the ground kind. The converted reader therefore does not store the file's value unchanged.
  EXPECT_DOUBLE_EQ(p->MeshGroundTable[0].Volume[1], 10.0);
  ASSERT_EQ(ReadCsvOfKind(*p, CsvImportKind::kMeshGround, dir / "mesh.csv", kCsvReplace, kCsvLaterWins), 1);
  EXPECT_DOUBLE_EQ(p->MeshGroundTable[0].Volume[1], 9.0);
}

TEST(CsvCommands, ImportResultText) {
  CsvReadReport r;
  // An empty report produces just the count line.
  EXPECT_EQ(CsvImportResultText(12, r), "読み込んだﾃﾞｰﾀ数は、12 件です。");
  r.Skipped = 3;
  r.Refused = 2;
  r.TableKept = true;
  r.RemovedHauls = 1;
  // Each non-zero report field adds one line, in this order: skipped, refused, table kept, removed
  // hauls.
  EXPECT_EQ(CsvImportResultText(0, r),
            "読み込んだﾃﾞｰﾀ数は、0 件です。\n"
            "読み込めない行が 3 行あり、読み飛ばしました。\n"
            "ﾃﾞｰﾀ数が上限を超えるため、2 行は読み込んでいません。\n"
            "読み込めるﾃﾞｰﾀがないため、現ﾃﾞｰﾀはそのままです。\n"
            "運土元または運土先のﾌﾞﾛｯｸがなくなった運土ﾃﾞｰﾀを 1 件削除しました。");
}

// The layers are named without the blanks that spread their names over the
// soil-layer dialog's column, as the record dialogs' messages name them.
TEST(CsvCommands, UndeterminedLayersAreNamedWithoutTheirBlanks) {
  // Blanks, whether half-width or full-width, are dropped from the layer names. The last layer
  // listed is the one named in the "地表から…として計算されます" clause.
  const struct {
    std::vector<std::string> layers;  // as the reader reports them, the lowest last
    const char* told;
  } cases[] = {
      {{"軟 岩 Ⅰ"},
       "軟岩Ⅰの標高が全ての点で9999.90(未確定)です。地表から軟岩Ⅰとして計算されます。"},
      {{"軟 岩 Ⅰ", "中 硬 岩"},  // the lowest reaches up to the ground
       "軟岩Ⅰ、中硬岩の標高が全ての点で9999.90(未確定)です。地表から中硬岩として計算されます。"},
      {{"予　備　１", "礫層"},
       "予備１、礫層の標高が全ての点で9999.90(未確定)です。地表から礫層として計算されます。"},
  };
  for (const auto& c : cases) {
    CsvReadReport layers;
    layers.UndeterminedLayers = c.layers;
    // Every undetermined-layer message ends with the hint about switching the soil-layer input
    // method off.
    EXPECT_EQ(CsvImportResultText(3, layers), std::string("読み込んだﾃﾞｰﾀ数は、3 件です。\n") + c.told +
                                                  "土層がない場合は、土層条件の入力方法を「入力しない」にして下さい。");
  }
}

// A named pipe is no file to import: every kind refuses it at once instead
// of waiting for a writer, and the project keeps its tables.
TEST(CsvCommands, ANamedPipeIsRefusedWithoutWaiting) {
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  auto p = CsvProject();
  for (int k = 0; k < kCsvImportKindCount; ++k) {
    const auto kind = static_cast<CsvImportKind>(k);
    // ReadWithin runs the reader on the pipe's path and hands back its result, so a reader that
    // blocked would not pass.
    const int32_t read = pipe.ReadWithin<int32_t>(
        [&] { return ReadCsvOfKind(*p, kind, pipe.path(), kCsvReplace, kCsvLaterWins); });
    EXPECT_EQ(read, -1) << CsvImportKindText(kind);
  }
  // None of the refused reads leaves a grid point behind.
  EXPECT_EQ(p->GridPointCount, 0);
}

}  // namespace
}  // namespace brasko
