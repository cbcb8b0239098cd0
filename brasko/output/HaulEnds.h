// How the inter-block haul list names the ends of a haul and what it writes
// in its remarks column (備考).
//
// Key texts (4 bytes): a source of negative kind (the automatic haul's
// virtual source) is "不足", a block "%4d" of its block number, a carry-in
// block "H%3d", any other kind an accumulation block "S%3d"; a sink of
// negative kind is "残土", a block "%4d", a carry-out block "H%3d", any
// other kind "S%3d". An index outside the count of its table reads nothing:
// the key is "????".
//
// Remarks: the numbers of the detour points (stored index + 1) joined by ","
// and a blank, when the haul has any; then the first name that applies: the
// carry-in block's (source kind 1), the accumulation block's (source kind
// 3), the carry-out block's (sink kind 2), the accumulation block's (sink
// kind 3). A detour index outside the 120 slots is "????"; an end whose
// index is outside its table gives no name. The text has any length.
#pragma once

#include <cstdint>
#include <string>

namespace brasko {

struct Project;

// CP932.
std::string HaulSourceKey(const Project& p, int32_t kind, int32_t index);
std::string HaulSinkKey(const Project& p, int32_t kind, int32_t index);

// The remarks of a haul with `count` detour indexes at `detours`.
// skipUnusedDetours (the manual list): an index whose slot of DetourPoints is
// not in use is left out (the blank still follows).
std::string HaulRemarks(const Project& p, int32_t sourceKind, int32_t sourceIndex, int32_t sinkKind,
                        int32_t sinkIndex, int32_t count, const int32_t* detours, bool skipUnusedDetours);

}  // namespace brasko
