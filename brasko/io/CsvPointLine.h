// The point-list and line-list CSV of the fixed lists: obstacle, detour,
// section-boundary and plan-boundary points, and obstacle, section-boundary
// and plan-boundary lines.
//
// Point lines (3 fields): number, X, Y (coordinates). A point's number is its
// slot plus one.
// Line lines (3 fields): number, start point slot, end point slot (point
// numbers minus one).
//
// Writers always create the file, also for an empty list: -1 when it cannot
// be written, otherwise the number of data lines.
// Readers (method kCsvAdd / kCsvReplace, priority kCsvEarlierWins /
// kCsvLaterWins) return the number of lines stored, or -1 when the file
// cannot be read; nothing changes unless some line is stored (replace mode
// without such a line keeps the list: report->TableKept). A point number
// outside the list, a line joining a point to itself or to a slot that is not
// a point of its list, and a line of another field count are skipped and
// counted. A line's ends are checked against the point list as it stands, so
// points are imported before their lines; replacing the points leaves the
// lines as they are.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"

namespace brasko {

int32_t WriteObstaclePointCsv(const Project& p, const std::string& path);
int32_t WriteDetourPointCsv(const Project& p, const std::string& path);
int32_t WriteSectionBoundaryPointCsv(const Project& p, const std::string& path);
int32_t WritePlanBoundaryPointCsv(const Project& p, const std::string& path);
int32_t WriteObstacleLineCsv(const Project& p, const std::string& path);
int32_t WriteSectionBoundaryLineCsv(const Project& p, const std::string& path);
int32_t WritePlanBoundaryLineCsv(const Project& p, const std::string& path);

int32_t ReadObstaclePointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                             CsvReadReport* report = nullptr);
int32_t ReadDetourPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                           CsvReadReport* report = nullptr);
int32_t ReadSectionBoundaryPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                    CsvReadReport* report = nullptr);
int32_t ReadPlanBoundaryPointCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                 CsvReadReport* report = nullptr);
int32_t ReadObstacleLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                            CsvReadReport* report = nullptr);
int32_t ReadSectionBoundaryLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                   CsvReadReport* report = nullptr);
int32_t ReadPlanBoundaryLineCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                                CsvReadReport* report = nullptr);

}  // namespace brasko
