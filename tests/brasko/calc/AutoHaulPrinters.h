// How GoogleTest prints the automatic haul's settings when a test takes
// them as its parameter or names them in a failure: by their names, not as
// bytes. Found by argument-dependent lookup, so they stand in the types'
// own namespace.
#pragma once

#include <ostream>

#include "brasko/calc/AutoHaulData.h"

namespace brasko {

inline void PrintTo(HaulLanes lanes, std::ostream* os) {
  switch (lanes) {
    case HaulLanes::Widest: *os << "HaulLanes::Widest"; return;
    case HaulLanes::None: *os << "HaulLanes::None"; return;
    case HaulLanes::AtMostAvx2: *os << "HaulLanes::AtMostAvx2"; return;
  }
  *os << "HaulLanes(" << static_cast<int>(lanes) << ")";
}

}  // namespace brasko
