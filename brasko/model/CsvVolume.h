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
#include <string>

#include "brasko/model/CsvLine.h"
#include "brasko/model/Project.h"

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

// Reads mesh volumes into MeshGroundTable. method kCsvAdd / kCsvReplace,
// priority kCsvEarlierWins / kCsvLaterWins, basis 0 (the file holds ground
// volumes) or 1 (converted volumes). A line needs exactly 28 fields and a
// registered section (0 when none is registered); lines of other sections
// are counted and reported once with kUnregisteredSectionMessage. Only the
// items in use are read; the totals are the sums of the items read. The
// converted and after-haul stages are then rebuilt from the ground table.
// Returns the number of lines stored, or -1 when the file cannot be read.
// Nothing is changed unless some line is stored.
int32_t ReadMeshVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                          CsvReadReport* report = nullptr);

// Reads block volumes into BlockGroundTable (31 fields; a block is known by
// its section and block number), sorts the blocks by section and number and
// rebuilds the converted, after-haul and remaining stages. Manual and
// automatic haul records that refer to blocks are moved with their blocks;
// those whose block is no longer in the table are removed
// (report->RemovedHauls). Returns the number of lines stored, or -1.
int32_t ReadBlockVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                           CsvReadReport* report = nullptr);

}  // namespace brasko
