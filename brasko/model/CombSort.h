// The comb sort that orders the grid and mesh indexes and the section table.
// Kept exactly (gap rule included) so that records with equal keys, which the
// section table may hold, end in the same order as they always have.
#pragma once

#include <cstdint>

namespace brasko {

// The next gap: gap / 1.3 truncated (formed in extended precision, so 13
// gives 10), at least 1, and 9 or 10 become 11.
inline int32_t NextCombGap(int32_t gap) {
  auto next = static_cast<int32_t>(static_cast<long double>(gap) * (1.0L / 1.3L));
  if (next < 1) next = 1;
  if (next == 9 || next == 10) next = 11;
  return next;
}

// Sorts positions 0..count-1. greater(a, b) tells whether the entry at a must
// come after the entry at b; exchange(a, b) swaps them. Passes run until one
// with gap 1 makes no exchange.
template <class Greater, class Exchange>
void CombSort(int32_t count, Greater greater, Exchange exchange) {
  int32_t gap = count;
  for (;;) {
    gap = NextCombGap(gap);
    bool exchanged = false;
    for (int32_t j = 0; j + gap < count; ++j) {
      if (greater(j, j + gap)) {
        exchange(j, j + gap);
        exchanged = true;
      }
    }
    if (gap == 1 && !exchanged) return;
  }
}

}  // namespace brasko
