// The mesh-volume and block-volume CSV: the earth volumes of meshes and
// blocks item by item, with areas and cut and fill centroids.
//
// Mesh lines (28 fields): section, I, J, area, Xc, Yc, Zc, items 1..13,
// cut total, Xb, Yb, Zb, items 16..18, fill total.
// Block lines (31 fields): section, block number, Imin, Jmin, Imax, Jmax,
// then as the mesh line from the area on.
// Areas are written as areas, centroids (Z included) as coordinates, volumes
// as volumes. The cross-section editor writes mesh lines of this layout under
// a title and column names of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"
#include "brasko/model/SectionPasses.h"

namespace brasko {

constexpr int kMeshCsvFields = 28;
constexpr int kBlockCsvFields = 31;

// Table kinds t of the writers (0..5): before the internal haul for 0..2,
// after it for 3..5; the basis is t mod 3 (0 ground 地山, 1 converted 換算,
// 2 in transit 運搬中).
constexpr int32_t kVolumeTableKinds = 6;

// Writes the meshes section pass by section pass, each in (I, J) order,
// converted to the table kind t and with totals re-summed from the rounded
// items; the tables are not changed. 0 without creating a file when MeshCount
// is 0; -1 when the file cannot be written (or t is not 0..5); otherwise the
// number of data lines.
int32_t WriteMeshVolumeCsv(const Project& p, const std::string& path, int32_t t);

// The same for the blocks, in table order within each section pass. 0 without
// a file when BlockCount is 0, -1 on failure, 0 after writing.
int32_t WriteBlockVolumeCsv(const Project& p, const std::string& path, int32_t t);

// What a volume import read, staged beside the project: Tables holds the new
// ground table (blocks sorted by section and number) with the project's
// conditions, Hauls (block imports) the manual and automatic haul tables
// with their block ends moved. Both are empty unless some line was stored.
// The import command (brasko/app/CsvImport.h) derives the other stages from
// the ground table and swaps everything in.
struct VolumeCsvStage {
  std::unique_ptr<Project> Tables;
  std::optional<StagedHauls> Hauls;
};

// Reads mesh volumes into a staged MeshGroundTable (and its index). method
// kCsvAdd / kCsvReplace, priority kCsvEarlierWins / kCsvLaterWins. A line
// needs exactly 28 fields and a registered section (0 when none is
// registered); lines of other sections are counted and reported once with
// kUnregisteredSectionMessage. Only the items in use are read; the totals
// are the sums of the items read. Returns the number of lines stored, or -1
// when the file cannot be read. The project is not changed.
int32_t ReadMeshVolumeCsv(const Project& p, const std::string& path, int32_t method, int32_t priority,
                          VolumeCsvStage& out, CsvReadReport* report = nullptr);

// Reads block volumes into a staged BlockGroundTable (31 fields; a block is
// known by its section and block number), sorted by section and number.
// Manual and automatic haul records that refer to blocks are moved with their
// blocks in the staged haul tables; those whose block is no longer in the
// table are removed (report->RemovedHauls). Returns the number of lines
// stored, or -1. The project is not changed.
int32_t ReadBlockVolumeCsv(const Project& p, const std::string& path, int32_t method, int32_t priority,
                           VolumeCsvStage& out, CsvReadReport* report = nullptr);

}  // namespace brasko
