// The mesh-volume calculation: the cut and fill of every grid cell, by soil
// item, in every construction section, stored as the mesh tables.
//
// With no construction section registered the whole grid is computed
// without clipping and stored as section 0. Otherwise every slot of the
// section table whose number is at least 1 is a pass: its boundary is traced
// around its label point, and the cells near the boundary are computed
// clipped to it. A cell is computed by the volume formula of the
// calculation conditions (MeshFormulas.h) and kept when it has cut or fill
// (in a section pass also when it has only area inside the section). The
// kept records are completed (section, topsoil mode, totals, centroids and
// area rounded), stored in calculation order (pass, then I, then J),
// indexed by (I, J, section), and the converted tables are rebuilt from
// them.
//
// Two slots with the same section number whose labels lie in one face name
// the same area: the second is not computed again. Two slots with the same
// number over different faces make one section of two parts; a cell on the
// border between the parts is stored once, with the volumes and areas of
// both parts added.
//
// A run that cannot complete changes nothing: the meshes are computed apart
// and replace the tables only when all of them fit.
#pragma once

#include <cstdint>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

// Texts of the calculation's refusals.
inline constexpr const char* kMeshNoGridPointMessage = "格子点ﾃﾞｰﾀがありません。ﾒｯｼｭ土量を計算できません。";
inline constexpr const char* kMeshLimitMessage =
    "ﾒｯｼｭ数が上限(64200)を超えるため、ﾒｯｼｭ土量を計算できません。"
    "工区やﾒｯｼｭ幅を見直して下さい。ﾒｯｼｭ土量は計算前のままです。";
// A live grid point holding a value that is not a number or lies beyond
// any site (kValueLimit): "%d" its I and J.
inline constexpr const char* kGridPointUnusableFormat =
    "格子点(I=%d, J=%d)に数値でない値か大きすぎる値があります。ﾒｯｼｭ土量は計算前のままです。";
// A mesh whose volumes are not numbers (heights beyond any site): "%d" the
// mesh's I and J.
inline constexpr const char* kMeshNotFiniteFormat =
    "ﾒｯｼｭ(I=%d, J=%d)の土量が数値になりません。格子点の標高を確認して下さい。ﾒｯｼｭ土量は計算前のままです。";

// Calculation > Mesh volumes. Returns the number of meshes stored, or -1
// when the calculation is refused; a refusal changes nothing.
// Refused without a message: MeshCalcAllowed is not 1 (mesh results are
// protected), VolumeFormula is not 1 to 4. Refused with a message (caption
// "ｴﾗｰ"): no live grid point, a live grid point with a value that is not a
// finite number within ±kValueLimit, a mesh width of 0 or less, more meshes than
// the table holds (64,200), a mesh whose volumes, area or centroids are not
// finite numbers (named by its I and J).
// On success the earlier meshes are replaced, the mesh-internal haul is
// cleared and, when BlockCalcAllowed is 1, so are the blocks, the
// block-internal haul and the automatic haul (their counts become 0). Manual
// hauls, carry-in, carry-out and accumulation blocks are kept. The progress
// window shows "メッシュ土量の計算中です" while it runs. The caller sets
// ModifiedFlag.
int32_t CalcMeshVolumes(Project& p);

// What a run would store, computed without touching the project: the
// completed records in calculation order. Returns their number, -1 when
// the formula is not 1 to 4 or the mesh widths or the grid do not allow a
// calculation, -2 as soon as more than 64,200 meshes would be needed (out
// then holds the first 64,200), -3 when a mesh came out with a value that is
// not a finite number (out then ends with that mesh). clipShortcut false
// clips every cell (for comparing).
int32_t ComputeMeshRecords(const Project& p, TableArray<MeshRecord>& out, bool clipShortcut = true);

// The first live grid point (table order) with a value that is not finite or
// lies beyond ±kValueLimit: true with its I and J; false when there is none.
bool FindUnusableGridPoint(const Project& p, int32_t& I, int32_t& J);

}  // namespace brasko
