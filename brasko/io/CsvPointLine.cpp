/*
 * Writes and reads the project's fixed point and line lists as three-field CSV files; each public
 * function picks one list of the Project and a title and forwards to one of four templates.
 * Writers walk the slots in order, emit each slot in use and count the lines. Readers copy the
 * list into a heap stage, apply every parsed line to it, and copy it back only when at least one
 * line was stored. As a result, an unreadable file or a file with no valid line leaves the project
 * untouched.
 */
#include "brasko/io/CsvPointLine.h"

#include <memory>

#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// Every data line of both layouts has exactly this many fields; a line with any other count is
// skipped.
constexpr int kListCsvFields = 3;

// The number column is the slot's Status, which the reader sets to slot plus one. Coordinates use
// the project's coordinate formatting.
template <int32_t N>
int32_t WritePoints(const Project& p, const PointList<N>& list, const char* title, const std::string& path) {
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(title);
  w.Columns(CsvColumnNames({"番号", "Ｘ座標値", "Ｙ座標値"}));
  // Counts only the slots in use: with slots 0 and 2 in use, two data lines are written and 2 is
  // returned.
  int32_t lines = 0;
  for (int32_t s = 0; s < N; ++s) {
    if (!list.InUse(s)) continue;
    w.Line(platform::Format("%d,", list.Status[s]) + FormatValue(p, list.X[s], kCoordinate) + "," +
           FormatValue(p, list.Y[s], kCoordinate));
    ++lines;
  }
  // A failed commit discards the count and returns -1, like a failed open.
  if (!w.Commit()) return -1;
  return lines;
}

// Start and end are written as raw slot indices, with no value formatting.
int32_t WriteLines(const LineList& list, const char* title, const std::string& path) {
  CsvFileWriter w;
  if (!w.Open(path)) return -1;
  w.Title(title);
  w.Columns(CsvColumnNames({"番号", "始点番号－１", "終点番号－１"}));
  int32_t lines = 0;
  for (int32_t s = 0; s < kListLines; ++s) {
    if (!list.InUse(s)) continue;
    w.Line(platform::Format("%d,%d,%d", list.Status[s], list.Start[s], list.End[s]));
    ++lines;
  }
  if (!w.Commit()) return -1;
  return lines;
}

template <int32_t N>
int32_t ReadPoints(Project& p, PointList<N>& list, const std::string& path, int32_t method, int32_t priority,
                   CsvReadReport* report) {
  CsvReadReport r;
  const bool replace = method == kCsvReplace;
  // The stage is a full copy, so a file that fails halfway never changes the list itself.
  auto stage = std::make_unique<PointList<N>>(list);
  if (replace)
    for (int32_t s = 0; s < N; ++s) stage->Status[s] = -1;
  int32_t stored = 0;
  const bool read = ForEachCsvDataLine(path, [&](const std::vector<CsvField>& fields) {
    int32_t n = 0;
    double x = 0, y = 0;
    // Number n goes to slot n-1: 1 maps to slot 0, and N+1 or 0 is skipped.
    if (fields.size() != kListCsvFields || !ParseCsvInteger(fields[0], n) || !ParseCsvNumber(fields[1], x) ||
        !ParseCsvNumber(fields[2], y) || n < 1 || n > N) {
      ++r.Skipped;
      return;
    }
    // With earlier-wins, a number whose slot is already in use in the stage is ignored. This
    // includes points kept in add mode. The line is neither skipped nor stored.
    if (priority == kCsvEarlierWins && stage->InUse(n - 1)) return;
    stage->Status[n - 1] = n;
    // Coordinates are rounded on import, so the stored value follows the project's rounding rule
    // rather than the file's text.
    stage->X[n - 1] = RoundValue(p, x, kCoordinate);
    stage->Y[n - 1] = RoundValue(p, y, kCoordinate);
    ++stored;
  });
  // A read failure returns -1 even if some lines were already staged, and nothing is copied back.
  if (!read) stored = -1;
  if (stored > 0) list = *stage;
  // TableKept is set only when a readable file in replace mode stored nothing.
  r.TableKept = read && replace && stored == 0;
  // The report is optional, and it is filled on failure too.
  if (report) *report = r;
  return stored;
}

// The points are read-only here: each end is checked against the point list as it now stands.
template <int32_t N>
int32_t ReadLines(LineList& list, const PointList<N>& points, const std::string& path, int32_t method,
                  int32_t priority, CsvReadReport* report) {
  CsvReadReport r;
  const bool replace = method == kCsvReplace;
  auto stage = std::make_unique<LineList>(list);
  if (replace)
    for (int32_t s = 0; s < kListLines; ++s) stage->Status[s] = -1;
  int32_t stored = 0;
  const bool read = ForEachCsvDataLine(path, [&](const std::vector<CsvField>& fields) {
    int32_t n = 0, start = 0, end = 0;
    // For example, 5,0,2 stores slot 4 joining point slots 0 and 2 when both are in use; 5,2,2 is
    // skipped because it joins a point to itself.
    const bool ok = fields.size() == kListCsvFields && ParseCsvInteger(fields[0], n) &&
                    ParseCsvInteger(fields[1], start) && ParseCsvInteger(fields[2], end) && n >= 1 &&
                    n <= kListLines && start != end && start >= 0 && start < kListLines && end >= 0 &&
                    end < kListLines && points.InUse(start) && points.InUse(end);
    if (!ok) {
      ++r.Skipped;
      return;
    }
    if (priority == kCsvEarlierWins && stage->InUse(n - 1)) return;
    stage->Status[n - 1] = n;
    stage->Start[n - 1] = start;
    stage->End[n - 1] = end;
    ++stored;
  });
  if (!read) stored = -1;
  if (stored > 0) list = *stage;
  r.TableKept = read && replace && stored == 0;
  if (report) *report = r;
  return stored;
}

}  // namespace

// Each writer binds one project list to its CSV title.
int32_t WriteObstaclePointCsv(const Project& p, const std::string& path) {
  return WritePoints(p, p.ObstaclePoints, "障害点リスト", path);
}
int32_t WriteDetourPointCsv(const Project& p, const std::string& path) {
  return WritePoints(p, p.DetourPoints, "迂回点リスト", path);
}
int32_t WriteSectionBoundaryPointCsv(const Project& p, const std::string& path) {
  return WritePoints(p, p.SectionBoundaryPoints, "工区境界点リスト", path);
}
int32_t WritePlanBoundaryPointCsv(const Project& p, const std::string& path) {
  return WritePoints(p, p.PlanBoundaryPoints, "計画境界点リスト", path);
}
int32_t WriteObstacleLineCsv(const Project& p, const std::string& path) {
  return WriteLines(p.ObstacleLines, "障害線リスト", path);
}
int32_t WriteSectionBoundaryLineCsv(const Project& p, const std::string& path) {
  return WriteLines(p.SectionBoundaryLines, "工区境界線リスト", path);
}
int32_t WritePlanBoundaryLineCsv(const Project& p, const std::string& path) {
  return WriteLines(p.PlanBoundaryLines, "計画境界線リスト", path);
}

int32_t ReadObstaclePointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                             CsvReadReport* report) {
  return ReadPoints(p, p.ObstaclePoints, path, method, priority, report);
}
int32_t ReadDetourPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                           CsvReadReport* report) {
  return ReadPoints(p, p.DetourPoints, path, method, priority, report);
}
int32_t ReadSectionBoundaryPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                    CsvReadReport* report) {
  return ReadPoints(p, p.SectionBoundaryPoints, path, method, priority, report);
}
int32_t ReadPlanBoundaryPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                 CsvReadReport* report) {
  return ReadPoints(p, p.PlanBoundaryPoints, path, method, priority, report);
}
int32_t ReadObstacleLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                            CsvReadReport* report) {
  // Each line reader pairs a line list with the point list of the same kind.
  return ReadLines(p.ObstacleLines, p.ObstaclePoints, path, method, priority, report);
}
int32_t ReadSectionBoundaryLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                   CsvReadReport* report) {
  return ReadLines(p.SectionBoundaryLines, p.SectionBoundaryPoints, path, method, priority, report);
}
int32_t ReadPlanBoundaryLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                CsvReadReport* report) {
  return ReadLines(p.PlanBoundaryLines, p.PlanBoundaryPoints, path, method, priority, report);
}

}  // namespace brasko
