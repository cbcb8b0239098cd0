// Block volumes (ブロック集計): the units of the haul plan.
//
// A block is a rectangular tile of BlockPitchI x BlockPitchJ meshes. Per
// construction section the tiles are laid over a range of the grid and
// numbered from 1 in tile order (rows of tiles along I outer, tiles along J
// inner); a tile without any mesh of the section gives no block but uses up
// its number. A block holds the sums of its meshes' items 0 to 19 and areas,
// and the cut and fill centroids weighted by the meshes' cut and fill totals.
// The meshes summed are the converted meshes after the mesh-internal haul
// when that haul is part of the plan (MeshHaulOn 1), otherwise the ground
// meshes; the other block stages are then derived from them
// (ConvertedBlockTables.h).
#pragma once

#include <cstdint>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

inline constexpr const char* kBlockProgressText = "ブロック土量の計算中です";
// Tile numbers or mesh ranges beyond what a block record can hold: only a
// block range of absurd size gives them.
inline constexpr const char* kBlockRangeTooLargeMessage =
    "ﾌﾞﾛｯｸ集計範囲が大きすぎるため、ﾌﾞﾛｯｸ土量を計算できません。検討条件でﾌﾞﾛｯｸ集計範囲を見直して下さい。"
    "ﾌﾞﾛｯｸ土量は計算前のままです。";
// Manual hauls whose block is gone after a recalculation (their number).
inline constexpr const char* kBlockHaulsRemovedFormat =
    "運土元または運土先のﾌﾞﾛｯｸがなくなった運土ﾃﾞｰﾀを %d 件削除しました。";

// The tile range of one pass: tile rows start at StartI, StartI + pitch, ...
// while the start is at most EndI (the last tile may reach past it), tile
// columns likewise along J.
struct BlockTileRange {
  int64_t StartI = 0, StartJ = 0, EndI = -1, EndJ = -1;
};

// The range of the pass over `section` (0 with no section registered): the
// block range of the design conditions as it stands, or, with the range
// extended automatically, the section's meshes with the tile grid still
// anchored at the block range's start (widened to take in the block range
// unless that is a single cell). False when auto-extend is on and the
// section has no mesh: the pass makes no block.
bool BlockPassRange(const Project& p, int32_t section, BlockTileRange& range);

// The blocks a calculation would store, computed without touching the
// project, in storage order (pass, then tile number). Returns their number,
// -1 when the block pitches are below 1, -2 when a tile number or tile
// range does not fit a block record. A working list, put into the table
// block by block: plain heap storage, reused from run to run, not the
// table's zeroed storage, which takes fresh pages every time it grows.
int32_t ComputeBlockRecords(const Project& p, std::vector<BlockRecord>& out);

// Calculation > ブロック集計 (CalcBlockVolumes). Returns 0 after a run, -1
// when refused; a refusal leaves every table as it was.
// - BlockCalcAllowed not 1 (block results protected): -1, no message.
// - A block pitch below 1 or a block range too large: its message under
//   "ｴﾗｰ", -1.
// Otherwise, with "ブロック土量の計算中です" in the progress window: the
// block-internal and automatic haul results are cleared, the blocks are
// replaced by the new ones and their converted, after-haul and remaining
// stages derived. Manual haul records are kept: an end that named a block
// of the old table now names the block over the same meshes (same section
// and tile), and a haul whose block is gone is removed and counted in a
// notice. The remaining tables are then brought up to date with the manual
// hauls (RecomputeManualHaul), so soil moved by hand is not offered to the
// automatic haul again. The caller sets ModifiedFlag first.
// A run whose results the project file could not hold is undone whole, with
// its box, and returns kRunUndone (BlockResultsGuard.h).
int32_t CalcBlockVolumes(Project& p);

}  // namespace brasko
