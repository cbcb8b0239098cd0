// Mesh-internal (メッシュ内運土) and block-internal (ブロック内運土) haul.
//
// Where a mesh or a block holds both cut and fill, the smaller of the two is
// hauled inside it first, from the centroid of its cut to the centroid of
// its fill; only what is left takes part in the haul between blocks. Each
// hauling mesh or block gives one haul record, and its reduced volumes go to
// the after-haul stage. All volumes here are converted volumes.
//
// The hauled volume V is split over the cut items 1 to 13 with a running
// remainder: each item gives its share of what is still to be hauled,
// rounded as a volume, so the parts add up to V; the fill items 16 to 18 are
// split the same way. The work of an item is its part times the plan
// distance between the centroids, rounded as a work.
#pragma once

#include <cstdint>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

inline constexpr const char* kMeshInnerHaulProgressText = "メッシュ内運土の計算中です";
inline constexpr const char* kBlockInnerHaulProgressText = "ブロック内運土の計算中です";

// A run is stored only when the project file can hold every haul and reduced
// record. When their values (the record's from Xc on, the haul's parts) lie
// within this bound, one sum of their squares settles it; beyond it every
// value is looked at against the file's limit (DerivedValuesFit).
inline constexpr double kInnerHaulBound = 1e48;

// The per-record operation. When the record has both cut (item 15) and fill
// (item 19) above 0 — its totals summed again from the items first — the
// haul is made: `haul` gets the identification (I, J or block number and
// range), the cut and fill centroids, the unrounded distance and slope
// (GradientUnit 1 degrees, else percent; 0 for centroids closer than 1e-7
// in plan), item volumes, item works and totals; the record keeps what is
// left, with its totals summed again. Returns 0. Otherwise -1 and neither is
// changed. The section and the rounding of the centroids, work, distance and
// slope are the caller's (the drivers below do them).
int32_t HaulWithinMesh(const Project& p, MeshRecord& mesh, MeshInnerHaulRecord& haul);
int32_t BalanceBlockInnerHaul(const Project& p, BlockRecord& block, BlockInnerHaulRecord& haul);

// Calculation > ﾒｯｼｭ内運土 (CalcMeshInnerHaul). -1 without a message when
// MeshCalcAllowed is not 1 (nothing changed), or, after the clearing below,
// when MeshHaulOn is not 1 or there is no live mesh.
// Clearing: the mesh-internal haul records and, when BlockCalcAllowed is 1,
// the blocks, the block-internal haul and the automatic haul. A run refused
// because MeshHaulOn is not 1 also resets MeshAfterHaulTable to the
// converted meshes, so no reduction whose haul record is gone stays behind.
// A run starts from MeshConvertedTable: every live mesh in table order that
// hauls gives a record (section, centroids, work, distance and slope
// rounded) and its reduced volumes in MeshAfterHaulTable; a mesh that does
// not haul keeps its after-haul record. Returns 0. The caller sets
// ModifiedFlag first.
// A run whose results the project file could not hold is undone whole, with
// its box, and returns kRunUndone (BlockResultsGuard.h).
int32_t CalcMeshInnerHaul(Project& p);

// Calculation > ﾌﾞﾛｯｸ内運土 (CalcBlockInnerHaul). -1 without a message when
// BlockCalcAllowed is not 1 (nothing changed), or, after the block-internal
// and automatic haul records are cleared, when BlockInnerHaulOn is not 1 or
// there is no block. A run refused because BlockInnerHaulOn is not 1 also
// resets BlockAfterHaulTable to the converted blocks.
// A run starts from BlockConvertedTable: a block that hauls gives a record
// and its reduced volumes in BlockAfterHaulTable; a block that does not keeps
// its after-haul record. Every way that rewrote the after-haul stage leaves
// BlockRemainingTable equal to it and then takes the manual hauls out again
// (RecomputeManualHaul), so soil moved by hand is not hauled twice. Returns
// 0. The caller sets ModifiedFlag first.
// A run whose results the project file could not hold is undone whole, with
// its box, and returns kRunUndone (BlockResultsGuard.h).
int32_t CalcBlockInnerHaul(Project& p);

}  // namespace brasko
