// The allocation of the automatic haul's transportation problem: a
// least-cost start, then sweeps of small exchanges until a sweep finds none.
//
// All four work on the problem's node volumes, HaulCosts and HaulVolumes
// (the matrices must be allocated), write only HaulVolumes, set their
// progress text and return 0. They go as the problem's Tuning says; what
// they allocate is the same whatever it says.
//
// The exchanges never move more than a cell holds, so row and column sums
// stay those of the start. The method finds a good allocation, not always
// the cheapest one: it has no general negative-cycle search.
//
// eps (kHaulEps, AutoHaulData.h) decides whether a cell, row or column holds
// volume and is the margin of every cost comparison.
#pragma once

namespace brasko {

struct AutoHaulProblem;

// Least cost first: take the cheapest cell whose row still has supply and
// whose column still has demand (ties: the first in row-major order), give
// it the smaller of the two, and repeat until supply or demand is used up.
// Cells of any cost take part, so all volume is placed. Shows
// "運搬土量の初期設定をしています". -1 without any change for a problem of
// 2^32 cells or more (the driver refuses far smaller ones).
int InitHaulVolumes(AutoHaulProblem& problem);

// Mode 0 (normal): every rectangle of rows i < i2 and columns j < j2 whose
// cells are occupied so that volume can move; the volume moves to the
// cheaper diagonal, as much as the dearer diagonal's smaller cell holds.
// Sweeps show "自動運土の計算中です [loop:%3d回]".
int ImproveHaulByPairs(AutoHaulProblem& problem);

// Mode 2 (high speed): the same exchange, tried only between pairs of cells
// occupied when the sweep starts (in different rows and columns).
// Sweeps show "自動運土の計算中です　[loop:%3d回]".
int ImproveHaulByPairsFast(AutoHaulProblem& problem);

// Mode 1 (high precision): triples of occupied cells in neither one row nor
// one column; the volume rotates one way round the triple, or else the
// other, when that is cheaper. A rotation that gives its cells back to
// themselves is not a move, and a gain must exceed a margin relative to the
// costs compared (rounding of three-term sums near the no-route cost would
// otherwise pass for a gain), so the sweeps always end.
// Sweeps show "自動運土の計算中です　[loop:%3d回]".
int ImproveHaulByTriples(AutoHaulProblem& problem);

// Sum of HaulVolumes x HaulCosts over all cells.
double HaulTotalCost(const AutoHaulProblem& problem);

}  // namespace brasko
