/*
 * Tests for the obstacle, detour, section-boundary and plan-boundary point and line list files. A
 * point numbered n lives in slot n - 1 of its PointList, and a line stores the slots of its two
 * end points. Writers return the number of entries written, or -1 when the file cannot be created.
 * Readers take a method (kCsvAdd or kCsvReplace) and a priority (kCsvEarlierWins or kCsvLaterWins)
 * and return the number stored or -1. Through a CsvReadReport they also give the skipped lines and
 * whether the table was kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/CsvTestSupport.h"
#include "brasko/io/CsvPointLine.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::Sj;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;

template <int32_t N>
void SetPoint(PointList<N>& list, int32_t number, double x, double y) {
  // Status holding the number itself is what marks the slot as in use.
  list.Status[number - 1] = number;
  list.X[number - 1] = x;
  list.Y[number - 1] = y;
}

void SetLine(LineList& list, int32_t number, int32_t start, int32_t end) {
  // Start and End are point slots, not point numbers.
  list.Status[number - 1] = number;
  list.Start[number - 1] = start;
  list.End[number - 1] = end;
}

TEST(CsvPointLine, WritersGoldenBytes) {
  auto p = CsvProject();
  // Points are set out of order, 3 then 1; the writer lists them by number with three decimals, so
  // -20.0004 prints as -20.000.
  SetPoint(p->ObstaclePoints, 3, 7.25, 8);
  SetPoint(p->ObstaclePoints, 1, 100.5, -20.0004);
  SetLine(p->ObstacleLines, 2, 0, 2);
  TempFolder dir;
  EXPECT_EQ(WriteObstaclePointCsv(*p, dir / "Syogaip.csv"), 2);
  EXPECT_EQ(ReadWholeFile(dir / "Syogaip.csv"),
            Sj("\"障害点リスト\"\r\n\"番号\",\"Ｘ座標値\",\"Ｙ座標値\"\r\n1,100.500,-20.000\r\n3,7.250,8.000\r\n"));
  EXPECT_EQ(WriteObstacleLineCsv(*p, dir / "Syogail.csv"), 1);
  EXPECT_EQ(ReadWholeFile(dir / "Syogail.csv"),
            Sj("\"障害線リスト\"\r\n\"番号\",\"始点番号－１\",\"終点番号－１\"\r\n2,0,2\r\n"));

  // An empty list still gives a file with its two header lines.
  EXPECT_EQ(WriteDetourPointCsv(*p, dir / "Ukai.csv"), 0);
  EXPECT_EQ(ReadWholeFile(dir / "Ukai.csv"), Sj("\"迂回点リスト\"\r\n\"番号\",\"Ｘ座標値\",\"Ｙ座標値\"\r\n"));
  // A path inside a folder that does not exist gives -1.
  EXPECT_EQ(WritePlanBoundaryLineCsv(*p, dir / "none/x.csv"), -1);
}

// Each member writes its own list under its own title and reads it back.
TEST(CsvPointLine, EveryMemberRoundTrips) {
  using Writer = std::function<int32_t(const Project&, const std::string&)>;
  using Reader = std::function<int32_t(Project&, const std::string&, int32_t, int32_t, CsvReadReport*)>;
  struct Member {
    const char* title;
    Writer write;
    Reader read;
    std::function<bool(const Project&, const Project&)> same;
  };
  // Two projects agree on a point list when every slot is in use in both or in neither, and each
  // used slot has the same X and Y.
  auto points = [](auto list) {
    return [list](const Project& a, const Project& b) {
      for (int32_t s = 0; s < (a.*list).kSlots; ++s)
        if ((a.*list).InUse(s) != (b.*list).InUse(s) ||
            ((a.*list).InUse(s) && ((a.*list).X[s] != (b.*list).X[s] || (a.*list).Y[s] != (b.*list).Y[s])))
          return false;
      return true;
    };
  };
  // The same comparison for a line list, over kListLines slots, using Start and End.
  auto lines = [](LineList Project::*list) {
    return [list](const Project& a, const Project& b) {
      for (int32_t s = 0; s < kListLines; ++s)
        if ((a.*list).InUse(s) != (b.*list).InUse(s) ||
            ((a.*list).InUse(s) && ((a.*list).Start[s] != (b.*list).Start[s] || (a.*list).End[s] != (b.*list).End[s])))
          return false;
      return true;
    };
  };
  const Member members[] = {
      {"障害点リスト", WriteObstaclePointCsv, ReadObstaclePointCsv, points(&Project::ObstaclePoints)},
      {"迂回点リスト", WriteDetourPointCsv, ReadDetourPointCsv, points(&Project::DetourPoints)},
      {"工区境界点リスト", WriteSectionBoundaryPointCsv, ReadSectionBoundaryPointCsv,
       points(&Project::SectionBoundaryPoints)},
      {"計画境界点リスト", WritePlanBoundaryPointCsv, ReadPlanBoundaryPointCsv, points(&Project::PlanBoundaryPoints)},
      {"障害線リスト", WriteObstacleLineCsv, ReadObstacleLineCsv, lines(&Project::ObstacleLines)},
      {"工区境界線リスト", WriteSectionBoundaryLineCsv, ReadSectionBoundaryLineCsv,
       lines(&Project::SectionBoundaryLines)},
      {"計画境界線リスト", WritePlanBoundaryLineCsv, ReadPlanBoundaryLineCsv, lines(&Project::PlanBoundaryLines)},
  };
  auto p = CsvProject();
  for (int32_t n = 1; n <= 5; ++n) {
    SetPoint(p->ObstaclePoints, n * 3, n * 1.5, -n * 2.25);
    SetPoint(p->DetourPoints, n * 20, n, n);
    SetPoint(p->SectionBoundaryPoints, n, 10 * n, 0);
    // Plan boundary numbers 999 down to 995 occupy slots 998 to 994.
    SetPoint(p->PlanBoundaryPoints, 1000 - n, 0, 10 * n);
  }
  SetLine(p->ObstacleLines, 4, 2, 5);
  SetLine(p->SectionBoundaryLines, 1, 0, 4);
  SetLine(p->SectionBoundaryLines, 1000, 1, 2);
  SetLine(p->PlanBoundaryLines, 7, 998, 995);

  TempFolder dir;
  auto q = CsvProject();
  // Every list is written from p and read by replace into the shared q. The file must start with
  // its own title, no line may be skipped, and q's list must then equal p's.
  for (const Member& m : members) {
    SCOPED_TRACE(m.title);
    ASSERT_GE(m.write(*p, dir / "list.csv"), 1);
    EXPECT_EQ(ReadWholeFile(dir / "list.csv").rfind(Sj(std::string("\"") + m.title + "\"\r\n"), 0), 0u);
    CsvReadReport report;
    EXPECT_GE(m.read(*q, dir / "list.csv", kCsvReplace, kCsvLaterWins, &report), 1);
    EXPECT_EQ(report.Skipped, 0);
    EXPECT_TRUE(m.same(*p, *q));
  }
}

TEST(CsvPointLine, NumbersMustLieInTheList) {
  auto p = CsvProject();
  TempFolder dir;
  // The obstacle list takes numbers 1 to 1000, so 1000, 120 and 121 are kept and 1001, 0 and -1
  // are skipped. The detour list takes only up to 120, so it keeps 120 and skips five. Skipped is
  // 5, not 8, so each read resets the report rather than adding to it.
  WriteWholeFile(dir / "p.csv", "1000,5.0,6.0\n1001,1,1\n0,1,1\n120,2,2\n121,3,3\n-1,4,4\n");
  CsvReadReport report;
  EXPECT_EQ(ReadObstaclePointCsv(*p, dir / "p.csv", kCsvAdd, kCsvLaterWins, &report), 3);
  EXPECT_EQ(report.Skipped, 3);
  EXPECT_TRUE(p->ObstaclePoints.InUse(999));
  EXPECT_DOUBLE_EQ(p->ObstaclePoints.X[999], 5.0);
  EXPECT_EQ(ReadDetourPointCsv(*p, dir / "p.csv", kCsvAdd, kCsvLaterWins, &report), 1);
  EXPECT_EQ(report.Skipped, 5);
  EXPECT_TRUE(p->DetourPoints.InUse(119));
}

TEST(CsvPointLine, PointMethodAndPriority) {
  TempFolder dir;
  WriteWholeFile(dir / "p.csv", "7,1,1\n7,2,2\n8,3,3\n");
  struct Case {
    int32_t method, priority, stored;
    double x7;
    bool has5;
  };
  // Add with earlier-wins: the existing point 7 (x 9) beats both file lines, so only point 8 is
  // stored. Add with later-wins: both lines for 7 are stored and the second (x 2) stays. Replace
  // first empties the list, dropping point 5; earlier-wins then keeps x 1 and refuses the repeat,
  // so 2 are stored. Point 8's Status of -1 makes its slot free in every case.
  for (const Case& c : {Case{kCsvAdd, kCsvEarlierWins, 1, 9, true},
                        Case{kCsvAdd, kCsvLaterWins, 3, 2, true},
                        Case{kCsvReplace, kCsvEarlierWins, 2, 1, false},
                        Case{kCsvReplace, kCsvLaterWins, 3, 2, false}}) {
    auto p = CsvProject();
    SetPoint(p->ObstaclePoints, 7, 9, 9);
    SetPoint(p->ObstaclePoints, 5, 5, 5);
    p->ObstaclePoints.Status[7] = -1;  // point 8 was deleted: its slot is free
    SCOPED_TRACE(testing::Message() << c.method << "/" << c.priority);
    EXPECT_EQ(ReadObstaclePointCsv(*p, dir / "p.csv", c.method, c.priority), c.stored);
    EXPECT_DOUBLE_EQ(p->ObstaclePoints.X[6], c.x7);
    EXPECT_EQ(p->ObstaclePoints.InUse(4), c.has5);
    EXPECT_TRUE(p->ObstaclePoints.InUse(7));
    EXPECT_DOUBLE_EQ(p->ObstaclePoints.X[7], 3.0);
  }
}

TEST(CsvPointLine, LinesNeedTwoDifferentPointsOfTheirList) {
  auto p = CsvProject();
  for (int32_t n = 1; n <= 5; ++n) SetPoint(p->ObstaclePoints, n, n, n);  // slots 0..4
  SetLine(p->ObstacleLines, 9, 0, 1);
  TempFolder dir;
  WriteWholeFile(dir / "l.csv",
                 "3,4,4\n"       // a point joined to itself
                 "3,4,5\n"       // slot 5 is no point
                 "3,4,1000\n"    // beyond the list
                 "1001,0,1\n"    // number beyond the list
                 "3,1,2,9\n"     // four fields
                 "3,4,0\n"
                 "4,1,2\n");
  CsvReadReport report;
  EXPECT_EQ(ReadObstacleLineCsv(*p, dir / "l.csv", kCsvReplace, kCsvLaterWins, &report), 2);
  EXPECT_EQ(report.Skipped, 5);
  EXPECT_TRUE(p->ObstacleLines.InUse(2));
  EXPECT_EQ(p->ObstacleLines.Start[2], 4);
  EXPECT_EQ(p->ObstacleLines.End[2], 0);
  EXPECT_FALSE(p->ObstacleLines.InUse(8));  // replaced

  // Replacing the points leaves the lines as they are.
  WriteWholeFile(dir / "p.csv", "2,1,1\n");
  EXPECT_EQ(ReadObstaclePointCsv(*p, dir / "p.csv", kCsvReplace, kCsvLaterWins), 1);
  EXPECT_FALSE(p->ObstaclePoints.InUse(4));
  EXPECT_TRUE(p->ObstacleLines.InUse(2));
}

TEST(CsvPointLine, AFileWithNoUsableLineKeepsTheList) {
  auto p = CsvProject();
  SetPoint(p->PlanBoundaryPoints, 1, 1, 1);
  SetLine(p->PlanBoundaryLines, 1, 0, 0);
  TempFolder dir;
  // Points carrying a Z value: every line has four fields.
  WriteWholeFile(dir / "xyz.csv", "\"計画境界点リスト\"\n1,5,5,100\n2,6,6,101\n");
  CsvReadReport report;
  // With no usable line the read returns 0 and reports TableKept, so even kCsvReplace leaves the
  // existing point in place.
  EXPECT_EQ(ReadPlanBoundaryPointCsv(*p, dir / "xyz.csv", kCsvReplace, kCsvLaterWins, &report), 0);
  EXPECT_EQ(report.Skipped, 2);
  EXPECT_TRUE(report.TableKept);
  EXPECT_TRUE(p->PlanBoundaryPoints.InUse(0));
  EXPECT_DOUBLE_EQ(p->PlanBoundaryPoints.X[0], 1.0);

  // Read as lines, the same four-field lines are skipped as well, so the line list is kept too.
  EXPECT_EQ(ReadPlanBoundaryLineCsv(*p, dir / "xyz.csv", kCsvReplace, kCsvLaterWins, &report), 0);
  EXPECT_TRUE(report.TableKept);
  EXPECT_TRUE(p->PlanBoundaryLines.InUse(0));
  // A missing file gives -1 and TableKept false, yet the list is still untouched.
  EXPECT_EQ(ReadPlanBoundaryLineCsv(*p, dir / "missing.csv", kCsvReplace, kCsvLaterWins, &report), -1);
  EXPECT_FALSE(report.TableKept);
  EXPECT_TRUE(p->PlanBoundaryLines.InUse(0));
}

}  // namespace
}  // namespace brasko
