// The records of a solved section of the automatic haul.
#pragma once

#include <cstdint>

#include "brasko/calc/AutoHaulData.h"

namespace brasko {

struct Project;

// Appends one AutoHaulRecord to AutoHaulTable for every cell whose
// allocation exceeds 1e-5 units, row by row in source order, with:
// - the ends' kinds and slots, the section, and their positions: a block's
//   cut centroid (source) or fill centroid (sink) from the copies, a carry
//   or accumulation block's point rounded as coordinates, 0 for the virtual
//   node;
// - Volume = the units back in m³ rounded as a volume; Distance = the
//   cell's distance rounded as a distance; Work = Volume x Distance rounded
//   as a work; Slope from the two heights (HaulSlope);
// - the volume per soil item: a block source splits it over its cut items
//   1..13 in proportion to what the copy still holds (running remainder),
//   an accumulation source likewise over its rounded items, a carry-in or
//   virtual source puts it all in item 1; a block sink splits it over the
//   fill items 16..18, any other sink puts it all in item 18; the totals go
//   to items 15 and 19, and the copies of blocks, carry-in, carry-out and
//   accumulation sources give up what the record takes;
// - the work per item, each item's volume x Distance rounded as a work,
//   with items 15 and 19 the sums of their items;
// - the route: the first detour point, the network's path in the order met,
//   the last point.
//
// Between two real ends, a cell without route around the obstacles is
// stored with the straight plan distance between its ends and an empty
// route, and "運搬経路のない運土が見つかりました。仮に直線で結びます。" is
// shown; a cell whose distance is below 1e-6 shows
// "運搬距離が０の運土が見つかりました。このまま計算を続けます。". Each
// warning is shown at most once per call (caption "エラー"); the records are
// stored all the same. Cells with the virtual node keep the no-route
// distance and never warn. A route whose detour references cannot be read
// or would not fit the record is treated as no route.
//
// problem.HaulCosts must hold the plain distances. Returns the number of
// records appended.
int32_t WriteAutoHaulRecords(Project& p, AutoHaulProblem& problem, HaulTableCopies& copies, int32_t section);

}  // namespace brasko
