// The automatic inter-block haul (ブロック間自動運土): for each construction
// section, how much soil goes from every place that has soil to give (blocks
// with cut, carry-in blocks 搬入, accumulation blocks 集積 holding soil) to
// every place that needs it (blocks with fill, carry-out blocks 搬出,
// accumulation blocks with a fill total), so that the weighted haul distance
// is small. The calculation command computes the detour network
// (CalcDetourDistance) just before.
#pragma once

#include <cstdint>
#include <vector>

#include "brasko/calc/AutoHaulData.h"

namespace brasko {

struct Project;

// AutoHaulMode: the improvement after the least-cost start.
enum AutoHaulModeCode : int {
  kAutoHaulNormal = 0,         // 自動運土計算: ImproveHaulByPairs
  kAutoHaulHighPrecision = 1,  // 高精度: ImproveHaulByTriples, asked first
  kAutoHaulHighSpeed = 2,      // 高速: ImproveHaulByPairsFast
};

// Most cells (sources x sinks) one section may have: the matrices of a
// larger problem would not fit in memory.
constexpr double kMaxHaulCells = 25e6;

// Runs the automatic haul and replaces the whole AutoHaulTable.
// - AutoHaulOn not 1: -1, no message, nothing changed.
// - A class table with a weight of 0 or less (or a row count beyond the
//   table): its message under "ｴﾗｰ", -1, nothing changed.
// - Mode 1 asks "自動運土計算(高精度)は計算時間が掛かります。よろしいですか？"
//   (確認, Yes/No); any answer but Yes returns 0 with nothing changed. Any
//   mode other than 0 and 2 improves like mode 1 without asking.
// - The remaining tables are first brought up to date with the manual hauls
//   (RecomputeManualHaul), so soil moved by hand is not hauled again.
// - A section with more than kMaxHaulCells cells: a message, -1, and no
//   result is stored for any section.
// Then, with "自動運土の計算中です" in the progress window: the table is
// emptied; the remaining tables are copied; each section (one pass with
// section 0 when none is registered, else each distinct registered number
// >= 1 in table order) gets its nodes, distances, class weights, start,
// improvement and records. At the end "Start=HH:mm:ss  End=HH:mm:ss" (six
// spaces after) is shown under "確認". Returns 0. The remaining tables
// themselves are read, never changed here.
// A run whose results the project file could not hold is undone whole, with
// its box, and returns kRunUndone (BlockResultsGuard.h).
int CalcAutoHaul(Project& p, int mode);

// The section numbers a run solves, in order.
std::vector<int32_t> AutoHaulSectionPasses(const Project& p);

// Builds the nodes of section s from the remaining tables of p:
// sources in this order: blocks with Section s and cut total Volume[15] > 0
// (volume as stored, at the cut centroid Xc, Yc); carry-in blocks whose
// Volume rounded as a volume is > 0; accumulation blocks whose ItemVolume[15]
// rounded is > 0 (rounded volume, coordinates rounded as coordinates).
// Sinks likewise: blocks with fill total Volume[19] > 0 at the fill centroid
// Xb, Yb; carry-out blocks; accumulation blocks with ItemVolume[19] rounded
// > 0. Each volume becomes whole units ceil(v x 10^k - 0.5) (k = volume
// decimals: the nearest unit, an exact half going down). When the totals
// differ by more than 1e-6 units, a virtual source (shortage 不足) or sink
// (surplus 残土) at (0, 0) with the difference is appended and both totals
// become the larger. Shows "切盛土量の確認と仮想ブロックの追加".
// Returns 0, or -1 when the section has no source or no sink.
int SetupHaulNodes(const Project& p, int32_t section, AutoHaulProblem& problem);

}  // namespace brasko
